/*
 * Answers questions about a section's versions and open state by reading the store. The successor
 * lookups test the code first, because they use it to index the group's runtime table.
 */
#include "projectview/list/SectionQueries.h"

namespace tamrin {

namespace {
// Items count from 1 and the table's arrays from 0.
std::size_t itemIndexOf(codenum code) { return static_cast<std::size_t>(codeItem(code) - 1); }
} // namespace

int successorCount(RixPIO& store, codenum code)
{
    if (!store.isValidCode(code))
        return 0;
    const GroupRuntimeTable& rt = store.runtime(code);
    const std::size_t i = itemIndexOf(code);
    return (rt.firstSuccessor[i] != 0 ? 1 : 0) + (rt.secondSuccessor[i] != 0 ? 1 : 0);
}

codenum firstSuccessor(RixPIO& store, codenum code)
{
    if (!store.isValidCode(code))
        return kNoSection;
    const GroupRuntimeTable& rt = store.runtime(code);
    const std::size_t i = itemIndexOf(code);
    // A 0 marks an unused entry, so the second successor stands in when the first is missing.
    const std::uint16_t local = rt.firstSuccessor[i] != 0 ? rt.firstSuccessor[i] : rt.secondSuccessor[i];
    if (local == 0)
        return kNoSection;
    const codenum next = codeInSlot(codeSlot(code), local);
    return store.isValidCode(next) ? next : kNoSection;
}

bool openInEditingDocument(RixPIO& store, codenum code)
{
    return store.isValidCode(code) && store.isSectionOpen(code);
}

codenum chainHead(RixPIO& store, codenum code)
{
    const std::uint16_t base = store.getBaseCode(code);
    if (base == kUnassignedCode || store.getSectionRecord(code).entry.isMasterDerived())
        return code;
    // The slot bits come from code and the low twelve from base: 0x2015 with base 0x0007 gives
    // 0x2007. If that code is not valid, the section heads its own chain.
    const codenum head = static_cast<codenum>((code & 0x7000) | (base & 0x0FFF));
    return store.isValidCode(head) ? head : code;
}

} // namespace tamrin
