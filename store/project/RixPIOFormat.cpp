// Format settings and header layouts of an open project.
#include "store/project/RixPIO.h"

namespace tamrin {

namespace {

void rebuildAsType1(HdrLayout& layout)
{
    // Both packed words are carried over init(), which starts the layout afresh. With a
    // packedType1 of 0 there is nothing to unpack, and the layout stays as setLayoutType left it.
    const std::uint32_t type1 = layout.packedType1;
    const std::uint32_t type2 = layout.packedType2;
    layout.init();
    layout.packedType1 = type1;
    layout.packedType2 = type2;
    layout.setLayoutType(1, false);
    if (type1 != 0)
        layout.unpackType1(false);
}

} // namespace

// The line is built on the default one, so bytes that the project's settings do not cover keep
// their defaults. For a bad slot, line is left untouched.
int RixPIOCore::projectFormatLine(int n, std::string& line)
{
    if (!isSlotInUse(n))
        return err::BadSlot;
    FormatLine parsed = FormatLine::makeDefault();
    settingsToFormatLine(parsed, slot(n).header->format);
    parsed.bytes[FormatLine::kLongMarkByte] = 0;
    line = writeFormatLine(parsed);
    return err::Ok;
}

// Hands the project settings chosen by mask down to the sections. A section with its own override
// bit keeps its value: if mask asks for width and font and the section overrides the width, only
// the font is taken. The chosen bits are also set in the project's own flags. Retired sections and
// those derived from a master are passed over.
int RixPIOCore::propagateProjectSettings(int n, std::uint8_t mask)
{
    if (!isSlotInUse(n))
        return err::BadSlot;
    ProjectSlot& s = slot(n);
    mask &= FormatSettings::kOverrideMask;
    const FormatSettings& project = s.header->format;
    s.header->format.flags |= mask;
    s.headerChanged = 1;
    SectionTable& table = *s.sections;
    for (int g = 1; g <= table.groupCount; ++g) {
        for (int item = 1; item <= table.itemCount(g); ++item) {
            const codenum code = makeCodenum(n, g, item);
            SectionRecord& record = getSectionRecord(code);
            if (record.entry.isMasterDerived() || isRetired(code))
                continue;
            FormatSettings& section = record.format;
            section.flags |= FormatSettings::kValid;
            auto wants = [&](std::uint8_t bit) { return (mask & bit) && !(section.flags & bit); };
            // The comparison before each use of change keeps a section that already agrees with
            // the project from being traced and marked.
            auto change = [&](const char* tag, auto&& apply) {
                trace(n, kTraceSection, tag);
                apply();
                markSectionChanged(code);
            };
            // setFlagVal makes its own comparison and marks the section itself, so this setting
            // does not go through change.
            if (wants(FormatSettings::kOverrideJustification))
                setFlagVal(code, FormatSettings::kJustified, project.flags & FormatSettings::kJustified);
            const std::uint16_t width = project.width & FormatSettings::kWidthMask;
            if (wants(FormatSettings::kOverrideWidth) && section.width != width)
                change("setDocWidth", [&] { section.width = width; });
            if (wants(FormatSettings::kOverrideFont) && !sameFontName(section, project))
                change("setDefFont", [&] { section.setFontName(project.fontText()); });
            if (wants(FormatSettings::kOverrideSize) && section.fontSize != project.fontSize)
                change("setDefFontSize", [&] { section.fontSize = project.fontSize; });
            if (wants(FormatSettings::kOverrideTabs) && !section.sameTabBlock(project))
                change("setTabIndentSpacing", [&] { section.copyTabBlock(project); });
        }
    }
    return err::Ok;
}

// The top bit goes on with every setting that is made. Clearing 0x04 in 0x00 therefore gives 0x80
// and marks the section, though the bit was off already. In 0x80 the same call does nothing.
void RixPIOCore::setFlagByte(codenum code, std::uint8_t& byte, std::uint8_t mask, bool on, const char* tag)
{
    const bool settled = on ? (byte & mask) != 0 : (byte & mask) == 0;
    if ((byte & 0x80) && settled)
        return;
    trace(codeSlot(code), kTraceSection, tag);
    byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
    byte |= 0x80;
    markSectionChanged(code);
}

void RixPIOCore::setFlagVal(codenum code, std::uint8_t mask, bool on)
{
    if (isNoSection(code))
        return;
    setFlagByte(code, getSectionRecord(code).format.flags, mask, on, "setFlagVal");
}

void RixPIOCore::setAuxFlagVal(codenum code, std::uint8_t mask, bool on)
{
    if (isNoSection(code))
        return;
    setFlagByte(code, getSectionRecord(code).format.auxFlags, mask, on, "setAuxFlagVal");
}

// No top bit is kept here, so a request for the present state returns at once. That state counts
// as on when at least one bit of mask is set.
void RixPIOCore::setAttrUse(codenum code, std::uint8_t mask, bool on)
{
    if (isNoSection(code) || mask == 0)
        return;
    std::uint8_t& byte = getSectionRecord(code).entry.attributeMask;
    const bool any = (byte & mask) != 0;
    if (on == any)
        return;
    trace(codeSlot(code), kTraceSection, on ? "setAttrUse - TRUE" : "setAttrUse - FALSE");
    byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
    markSectionChanged(code);
}

// True when at least one bit of mask is set. The code must name a section, since there is no
// isNoSection test as in the setters.
bool RixPIOCore::testFlagVal(codenum code, std::uint8_t mask)
{
    return (getSectionRecord(code).format.flags & mask) != 0;
}

ProjectHeader* RixPIOCore::setProjectHdrLayout(int n, const HdrLayout& layout)
{
    if (!isSlotInUse(n))
        return nullptr;
    ProjectHeader& header = *slot(n).header;
    // An equal layout is still stored when the project had no custom one, because that makes it
    // custom. The caller gets nullptr when nothing changed, for a bad slot as well as for a layout
    // already in place.
    if (header.customLayout && header.layout == layout)
        return nullptr;
    trace(n, kTraceHeader, "setProjectHdrLayout");
    HdrLayout stored = layout;
    // The packed word of the other layout type stays the project's own.
    if (layout.layoutType < 2)
        stored.packedType2 = header.layout.packedType2;
    else
        stored.packedType1 = header.layout.packedType1;
    header.layout = stored;
    header.customLayout = 1;
    slot(n).headerChanged = 1;
    return &header;
}

// Brings a custom layout and the header style to the same type, and returns 1 when it had to
// change something. Styles below 2 go with type 1, the others with type 2.
int RixPIOCore::convertHeaderLayoutType(int n)
{
    if (!isSlotInUse(n))
        return 0;
    ProjectHeader& header = *slot(n).header;
    if (!header.customLayout)
        return 0;
    const int style = header.headerStyleBits();
    const bool layoutIsType1 = header.layout.layoutType < 2;
    if (layoutIsType1 == (style < 2))
        return 0;
    trace(n, kTraceHeader, "convertHeaderLayoutType");
    HdrLayout& layout = header.layout;
    if (style == 1) {
        // The type-2 cells are packed before the rebuild discards them, so a later change back can
        // unpack them.
        layout.packType2();
        rebuildAsType1(layout);
    } else if (style == 2) {
        layout.packType1();
        layout.unpackType2();
    } else {
        // Any other style becomes 1 in its low three bits and the upper bits stay: 0x13 turns into
        // 0x11.
        header.headerStyle = static_cast<std::uint8_t>((header.headerStyle & ~0x07) | 1);
        layout.unpackType1(false);
    }
    slot(n).headerChanged = 1;
    return 1;
}

} // namespace tamrin
