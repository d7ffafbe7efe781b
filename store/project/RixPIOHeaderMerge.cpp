// When a section's text gets the project's header: on open, in the working
// file handed to the editor, and in a duplicate.
#include "store/project/RixPIO.h"

namespace tamrin {

bool RixPIOCore::projectHeaderDiffers(codenum code, bool ignoreItemFlags)
{
    const int n = codeSlot(code);
    const int style = slot(n).header->headerStyleBits();
    // With style 0 no section counts as different, whatever its layout.
    if (style == 0)
        return false;
    const SectionRecord& r = getSectionRecord(code);
    // Both bits must be set for a section to keep its own header; one alone is not enough.
    constexpr std::uint8_t kKeepsOwnHeader = FormatSettings::kAuxChanged | FormatSettings::kAuxOwnHeader;
    if ((r.format.auxFlags & kKeepsOwnHeader) == kKeepsOwnHeader)
        return false;
    HdrLayout* projectLayout = nullptr;
    if (getProjectHdrLayout(n, projectLayout) && projectLayout) {
        if (r.layout == *projectLayout)
            return false;
        if (!ignoreItemFlags)
            return true;
        // The items' flag bytes (their byte 1) do not change how a header looks.
        HdrLayout same = r.layout;
        // Taking the project's bytes into a scratch copy leaves them out of the comparison without
        // touching the stored record.
        for (int i = 1; i <= 6; ++i)
            same.item(i).reserved1 = projectLayout->item(i).reserved1;
        return !(same == *projectLayout);
    }
    const bool sectionType1 = r.layout.layoutType < 2;
    if (sectionType1 != (style < 2))
        return true;
    // Without a project layout, the section is compared with the standard layout of its type,
    // which the test above has matched to the style.
    HdrLayout standard = HdrLayout::makeDefault();
    standard.changeLayoutType(sectionType1 ? 1 : 2, 3);
    return !(r.layout == standard);
}

bool RixPIOCore::withProjectHeader(codenum code, std::string& text, int sourceType, int level, HdrLayout& used)
{
    // The merge works on a section's open text, so the caller's text takes that place for the call
    // and the three held values are put back afterwards.
    OpenSection& open = openState(code);
    std::optional<std::string> heldText = std::move(open.text);
    const bool heldWorkingFile = open.textIsWorkingFile;
    const std::uint32_t heldLength = open.length;
    open.text = std::move(text);
    open.textIsWorkingFile = false;
    open.length = static_cast<std::uint32_t>(open.text->size());
    HdrLayout layout = HdrLayout::makeDefault();
    const bool merged = mergeProjectHeaderIntoSection(code, nullptr, sourceType, level, &layout, true);
    // After a failed merge this is the text as it was passed in, and used keeps its old value.
    text = std::move(*open.text);
    open.text = std::move(heldText);
    open.textIsWorkingFile = heldWorkingFile;
    open.length = heldLength;
    if (merged)
        used = layout;
    return merged;
}

} // namespace tamrin
