// Whether a section is shown for an interface language.
#include "store/file/EntryAttributes.h"
#include "store/project/RixPIO.h"

namespace tamrin {

// Here 1 asks for non-French sections, 2 for French and 3 for all. Master-derived sections show in
// every language.
bool RixPIOCore::isSectionInLanguage(codenum code, int language)
{
    if (language == 3)
        return true;
    const SectionRecord& r = getSectionRecord(code);
    const SectionEntry& e = r.entry;
    if (e.isMasterDerived())
        return true;
    bool french = false;
    // An explicitly set attribute outranks the format flags, which need both bits: 0x80 alone is
    // not French.
    if (e.attributeSet & sectionattr::kAttrFrench)
        french = (e.attributeValues & sectionattr::kAttrFrench) != 0;
    else if (e.sourceType == 9 || e.sourceType == 5)
        return true;
    else
        french = (r.format.flags & 0x81) == 0x81;
    return french ? language == 2 : language == 1;
}

} // namespace tamrin
