/*
 * Holds the 64-byte format record and settles how a project's settings and a section's own
 * combine. Merging starts from the settings an edited text was handed out with, takes over what
 * the decoded line changes and marks most changes with an override bit. The effective settings are
 * built from those same bits: where a bit is missing, the project's value replaces the section's.
 * A merge and an effective lookup both depend on kValid, so a record without it counts as not set.
 */
#include "sectiontext/lineformat/FormatSettings.h"

#include <algorithm>
#include <cstring>

namespace tamrin {

// The terms follow the fields in stored order: 2 + 31 + 5 single bytes + 26 = 64. A new field has
// to be added here, in read and in write alike.
static_assert(2 + 31 + 1 + 1 + 1 + 1 + 1 + FormatSettings::kTabs * 2 == FormatSettings::kSize);

FormatSettings FormatSettings::makeDefault()
{
    FormatSettings s;
    s.setDefaults();
    return s;
}

// Clearing flags also clears kValid, so a record holding only these defaults is not valid() until
// a merge sets the bit.
void FormatSettings::setDefaults()
{
    width = 660;
    setFontName("Courier New");
    auxFlags = 0;
    fontSize = 11;
    flags = 0;
    initTabs();
}

void FormatSettings::initTabs()
{
    indent = 0;
    spacing = 3;
    // Gives 22, 27, 32 and so on up to 82; the first eleven equal the standard layout's indent
    // columns in IndentTable.
    for (std::size_t i = 0; i < kTabs; ++i)
        tabStops[i] = static_cast<std::uint8_t>((i + 1) * 5 + 17);
    tabAttributes.fill(0);
    tabAttributes[0] = 0x11;
}

std::string_view FormatSettings::fontText() const
{
    const auto nul = std::find(fontName.begin(), fontName.end(), '\0');
    return {fontName.data(), static_cast<std::size_t>(nul - fontName.begin())};
}

void FormatSettings::setFontName(std::string_view name)
{
    // A name of 31 characters fills the field without a terminator.
    fontName.fill(0);
    // Longer names are cut to 31 bytes; the fill before this supplies the NUL for shorter ones.
    std::memcpy(fontName.data(), name.data(), std::min(name.size(), fontName.size()));
}

bool FormatSettings::sameTabBlock(const FormatSettings& other) const
{
    return indent == other.indent && spacing == other.spacing && tabStops == other.tabStops &&
           tabAttributes == other.tabAttributes;
}

void FormatSettings::copyTabBlock(const FormatSettings& other)
{
    indent = other.indent;
    spacing = other.spacing;
    tabStops = other.tabStops;
    tabAttributes = other.tabAttributes;
}

void FormatSettings::read(ByteReader& in)
{
    width = in.u16();
    in.chars(fontName);
    auxFlags = in.u8();
    fontSize = in.u8();
    flags = in.u8();
    indent = in.u8();
    spacing = in.u8();
    in.bytes(tabStops);
    in.bytes(tabAttributes);
}

void FormatSettings::write(ByteWriter& out) const
{
    out.u16(width);
    out.chars(fontName);
    out.u8(auxFlags);
    out.u8(fontSize);
    out.u8(flags);
    out.u8(indent);
    out.u8(spacing);
    out.bytes(tabStops);
    out.bytes(tabAttributes);
}

bool sameFontName(const FormatSettings& a, const FormatSettings& b)
{
    // fontText is shorter than the field only when a NUL was found. Bytes behind the NUL are
    // ignored here, whereas operator== on the whole record compares them too.
    const bool aTerminated = a.fontText().size() < a.fontName.size();
    const bool bTerminated = b.fontText().size() < b.fontName.size();
    if (aTerminated && bTerminated)
        return a.fontText() == b.fontText();
    if (!aTerminated && !bTerminated)
        return a.fontName == b.fontName;
    return false;
}

namespace {

bool flagBit(const FormatSettings& s, std::uint8_t bit) { return (s.flags & bit) != 0; }

void setFlagBit(FormatSettings& s, std::uint8_t bit, bool on)
{
    s.flags = static_cast<std::uint8_t>(on ? (s.flags | bit) : (s.flags & ~bit));
}

} // namespace

// With previous, target is rebuilt from it, so changes are measured against what the editor
// received and earlier override bits survive. Without previous, differing values are taken into
// target but no override bit is set. An invalid decoded record leaves target untouched.
void mergeFormatSettings(FormatSettings& target, const FormatSettings* previous, const FormatSettings& decoded)
{
    if (!decoded.valid())
        return;
    const FormatSettings before = target;
    if (previous)
        target = *previous;
    const FormatSettings& reference = previous ? *previous : before;
    auto markOverride = [&](std::uint8_t bit) {
        if (previous)
            setFlagBit(target, bit, true);
    };

    // The language has no override bit, so it is taken over without a mark.
    setFlagBit(target, FormatSettings::kFrench, flagBit(decoded, FormatSettings::kFrench));

    const bool justified = flagBit(decoded, FormatSettings::kJustified);
    if (justified != flagBit(reference, FormatSettings::kJustified) &&
        justified != flagBit(target, FormatSettings::kJustified)) {
        setFlagBit(target, FormatSettings::kJustified, justified);
        markOverride(FormatSettings::kOverrideJustification);
    }

    const std::uint16_t width = decoded.width & FormatSettings::kWidthMask;
    // Bit 15 is masked off before comparing. With previous 660 and decoded 720, target becomes 720
    // and gains kOverrideWidth; had previous carried kWidthFixed, its width would stay.
    const bool widthChanged = !previous || width != (previous->width & FormatSettings::kWidthMask);
    const bool widthFixed = previous && (previous->width & FormatSettings::kWidthFixed);
    if (widthChanged && width != target.width && !widthFixed) {
        target.width = width;
        markOverride(FormatSettings::kOverrideWidth);
    }

    if (!(previous && sameFontName(decoded, *previous)) && !sameFontName(decoded, target)) {
        target.fontName = decoded.fontName;
        markOverride(FormatSettings::kOverrideFont);
    }

    if ((!previous || decoded.fontSize != previous->fontSize) && decoded.fontSize != target.fontSize) {
        target.fontSize = decoded.fontSize;
        markOverride(FormatSettings::kOverrideSize);
    }

    FormatSettings tabs = decoded;
    if (previous) {
        // Stops 11-13 do not travel through the editor; keep the ones handed out.
        std::copy(previous->tabStops.begin() + 10, previous->tabStops.end(), tabs.tabStops.begin() + 10);
        // An unchanged block ends the merge early, so kValid must be set on this path as well.
        if (tabs.sameTabBlock(*previous)) {
            setFlagBit(target, FormatSettings::kValid, true);
            return;
        }
    }
    if (!tabs.sameTabBlock(target)) {
        target.copyTabBlock(tabs);
        markOverride(FormatSettings::kOverrideTabs);
    }
    setFlagBit(target, FormatSettings::kValid, true);
}

// When neither record is valid, out keeps what the caller put there. It must not be the project
// object, because out is overwritten before the project's values are read.
void effectiveFormatSettings(FormatSettings& out, const FormatSettings& project, const FormatSettings& section)
{
    if (!section.valid()) {
        if (project.valid()) {
            out = project;
            out.auxFlags = 0;
        }
        return;
    }
    out = section;
    if (!(section.flags & FormatSettings::kOverrideJustification))
        setFlagBit(out, FormatSettings::kJustified, flagBit(project, FormatSettings::kJustified));
    // Only the low 15 bits come from the project: a section with 0x8000 | 660 and a project width
    // of 720 give 0x8000 | 720.
    if (!(section.flags & FormatSettings::kOverrideWidth))
        out.width = static_cast<std::uint16_t>((out.width & ~FormatSettings::kWidthMask) |
                                               (project.width & FormatSettings::kWidthMask));
    // A section without a font name takes both font and size from the project, even if its
    // override bits are set.
    const bool ownFont = !section.fontText().empty();
    if (!((section.flags & FormatSettings::kOverrideFont) && ownFont))
        out.fontName = project.fontName;
    if (!((section.flags & FormatSettings::kOverrideSize) && ownFont))
        out.fontSize = project.fontSize;
    if (!(section.flags & FormatSettings::kOverrideTabs))
        out.copyTabBlock(project);
}

} // namespace tamrin
