// A copy of a section inside its own project: a master read through the
// public or private filter becomes a project section of its own.
#include "store/project/RixPIO.h"

namespace tamrin {

namespace {

constexpr int kLevelCopied = 2;
constexpr std::uint8_t kFilterPublic = 2;
constexpr std::uint8_t kFilterPrivate = 4;

// The entry of a master's copy: line text now, with the filter it went through.
void entryOfFilteredCopy(SectionEntry& e, int filterFlags)
{
    std::uint8_t bits = 0;
    if (filterFlags & kFilterPublic)
        bits |= kFilterPublic;
    if (filterFlags & kFilterPrivate)
        bits |= kFilterPrivate;
    e.attributeSet = static_cast<std::uint8_t>((e.attributeSet & ~1u) | bits);
    e.attributeValues = static_cast<std::uint8_t>((e.attributeValues & ~1u) | bits);
    e.sourceType = 0;
    e.level = kLevelCopied;
}

} // namespace

StoreError RixPIOCore::duplicateSection(DuplicateRequest& request)
{
    request.newCode = kNoSection;
    const codenum code = request.source;
    const int n = codeSlot(code);
    if (!isValidCode(code))
        return err::BadSlot;
    if (const StoreError e = checkClosedWithText(code))
        return e;
    const SectionRecord& r = getSectionRecord(code);

    const bool structured = r.entry.isMasterDerived();
    HdrTexts head;
    StructuredRead read{request.filterFlags, request.numberFormat, nullptr};
    if (r.entry.sourceType == 6) {
        head = templateHeadTexts(code);
        read.head = &head;
    }
    std::string name, text;
    if (const StoreError e = readStoredText(code, structured ? kReadConverted : kReadWhole,
                                            effectiveSectionFormat(code, request.language), &name, &text, nullptr,
                                            read))
        return e;

    trace(n, kTraceSection, "duplicateSection");
    SectionEntry entry = r.entry;
    HdrLayout layout = r.layout;
    const int language = request.language == 1 ? 1 : 0;
    if (structured) {
        entryOfFilteredCopy(entry, request.filterFlags);
        int numberFormat = request.numberFormat;
        adjustNumberItemWidth(code, layout, numberFormat);
        parseHeaderIntoEntry(language, text, layout, entry);
    }
    HdrLayout used;
    if (withProjectHeader(code, text, entry.sourceType, entry.level, used))
        layout = used;

    codenum fresh = kNoSection;
    if (const StoreError e = addSectionBuffer(n, entry, name, fresh, text, entry.sourceType == 0, nullptr, 0)) {
        // A record added without its text must not stay behind.
        if (fresh != kNoSection) {
            std::uint16_t replaced = kNoSection;
            dropLastSection(n, false, replaced);
        }
        return e;
    }
    // Adding may have moved the group blocks: records are looked up afresh.
    runtime(code).masterCode[static_cast<std::size_t>(codeItem(code) - 1)] = localCode(code);
    SectionRecord& copy = getSectionRecord(fresh);
    copy.replacedCode = static_cast<std::uint16_t>(SectionRecord::kReplacedFlag | localCode(code));
    copy.layout = layout;
    runtime(fresh).masterCode[static_cast<std::size_t>(codeItem(fresh) - 1)] = localCode(code);
    markSectionChanged(fresh);
    request.newCode = fresh;
    return err::Ok;
}

} // namespace tamrin
