/*
 * Gives a section's own format values and header parts back to the project, and works out how the
 * menu shows those commands. The state side only reads the records handed to it, while
 * applyOverrideCommand changes the stored section inside one undoable transaction. Both sort the
 * command id the same way: format values first, then the two commands for whole groups, and last
 * the single header parts. A format command clears an override flag and leaves the value behind
 * it; a header part command copies the project's value into the section's layout.
 */
#include "projectview/operations/SectionOverrides.h"

#include "platform/CodePage1252.h"
#include "platform/CommandIds.h"
#include "platform/DecimalText.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"

#include <cstdio>

namespace tamrin {

namespace {


constexpr std::uint8_t kAuxValid = FormatSettings::kAuxChanged;
constexpr std::uint8_t kRuleBits = 0x06; // layout byte 0 bits 1-2

// A bit left in flags means nothing until the record is valid. Given a mask of several bits, one
// set bit is enough.
bool overridden(const FormatSettings& f, std::uint8_t bit) { return f.valid() && (f.flags & bit); }
bool headerOverridden(const FormatSettings& f) { return (f.auxFlags & kAuxValid) && (f.auxFlags & FormatSettings::kAuxOwnHeader); }

// An id without a format bit gives 0, which callers use to pass the id on to the other kinds of
// command.
std::uint8_t formatBit(int id)
{
    switch (id) {
    case cmdid::ResetDocumentWidth: return FormatSettings::kOverrideWidth;
    case cmdid::ResetFont: return FormatSettings::kOverrideFont;
    case cmdid::ResetFontSize: return FormatSettings::kOverrideSize;
    case cmdid::ResetJustification: return FormatSettings::kOverrideJustification;
    case cmdid::ResetTabs: return FormatSettings::kOverrideTabs;
    default: return 0;
    }
}

// The header item a field command copies (cells numbered from 1).
int fieldItem(int id)
{
    switch (id) {
    case cmdid::ResetProjectField: return 1;
    case cmdid::ResetSectionTitleField: return 2;
    case cmdid::ResetSectionNumberField: return 3;
    case cmdid::ResetPageField: return 4;
    case cmdid::ResetDateField: return 5;
    case cmdid::ResetSecondTitleField: return 6;
    default: return 0;
    }
}

// Layout types 0 and 1 both count as class 1 and anything higher as class 2, so a section of type
// 0 does not differ from a project of type 1.
int typeClass(const HdrLayout& l) { return l.layoutType > 1 ? 2 : 1; }

// Compares just the four edges that copyHeaderPart copies for a field, so a field given back
// compares equal afterwards.
bool sameRect(const HdrLayoutItem& a, const HdrLayoutItem& b)
{
    return a.firstColumn == b.firstColumn && a.firstRow == b.firstRow && a.lastColumn == b.lastColumn &&
           a.lastRow == b.lastRow;
}

std::string text(bool french, const char* english, const char* frenchText)
{
    return french ? utf8ToAnsi(frenchText) : std::string(english);
}

// The width is kept in hundredths and must be masked before scaling: a masked 650 reads as 6.50.
std::string widthText(std::uint16_t width)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", (width & FormatSettings::kWidthMask) * 0.01);
    return buf;
}

std::string tabsText(const FormatSettings& f, bool french)
{
    // Levels 1-9 from the table's byte 2; "undefined" when its first ten bytes from there are 0.
    bool rix = true, csc = true, empty = true;
    // The first pattern runs 22, 27 and so on to 62, the second 5, 10 and so on to 45, over nine
    // stops. The tenth entry counts only towards the table being empty. At most one of the three
    // flags can survive the loop.
    for (int i = 0; i < 10; ++i) {
        const int stop = f.tabStops[static_cast<std::size_t>(i)];
        empty = empty && stop == 0;
        if (i < 9) {
            rix = rix && stop == 22 + 5 * i;
            csc = csc && stop == 5 + 5 * i;
        }
    }
    if (rix)
        return text(french, "Tabs: Rix format", "Tabulations : format Lum");
    if (csc)
        return text(french, "Tabs: CSC format", "Tabulations : format TOV");
    if (empty)
        return text(french, "Tabs: undefined", "Tabulations : non défini");
    return text(french, "Tabs: custom format", "Tabulations : format fait sur commande");
}

std::string rectText(const char* label, const HdrLayoutItem& item)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s(%d,%d)-(%d,%d)", label, item.firstColumn, item.firstRow, item.lastColumn,
                  item.lastRow);
    return buf;
}

// The check mark shows the override even when the command is not usable; enabling needs both. The
// id must be one formatBit knows, as the default branch takes what is left to be tabs.
OverrideCommandState formatState(int id, bool usable, const FormatSettings& f, bool french)
{
    const std::uint8_t bit = formatBit(id);
    OverrideCommandState s;
    s.checked = overridden(f, bit);
    s.enabled = usable && s.checked;
    switch (id) {
    case cmdid::ResetDocumentWidth:
        s.text = text(french, "Document Width: ", "Largeur du document : ") + widthText(f.width);
        break;
    case cmdid::ResetFont: s.text = text(french, "Font: ", "Caractères : ") + std::string(f.fontText()); break;
    case cmdid::ResetFontSize:
        s.text = text(french, "Font Size: ", "Dimensions des caractères : ") + decimalText(f.fontSize);
        break;
    case cmdid::ResetJustification:
        s.text = text(french, "Justification: ", "Justification : ") +
                 (!s.checked ? text(french, "undefined", "non définie")
                             : (f.flags & FormatSettings::kJustified) ? text(french, "ON", "OUI")
                                                                       : text(french, "off", "non"));
        break;
    default: s.text = tabsText(f, french); break;
    }
    return s;
}

// A single header part has no override flag here, so the section's layout s is compared with the
// project's p, and the command is enabled only where they differ. The text shows the section's
// present value, and checked stays false.
OverrideCommandState headerState(int id, bool usable, const HdrLayout& s, const HdrLayout& p, bool french)
{
    OverrideCommandState st;
    bool differs = false;
    switch (id) {
    case cmdid::ResetHeaderStyle:
        differs = typeClass(s) != typeClass(p);
        st.text = text(french, "Layout: ", "Disposition : ") +
                  (typeClass(s) == 2 ? text(french, "LayoutCSC", "DispositionTOV")
                                     : text(french, "LayoutRix", "DispositionLum"));
        break;
    case cmdid::ResetHeaderHeight:
        differs = s.rows != p.rows;
        st.text = french ? "Hauteur : " + decimalText(s.lineSpan()) + " lignes"
                         : "Height: " + decimalText(s.lineSpan()) + " lines";
        break;
    case cmdid::ResetHeaderWidth:
        differs = s.width != p.width;
        st.text = french ? "Largeur : " + decimalText(s.width) + " colonnes"
                         : "Width: " + decimalText(s.width) + " columns";
        break;
    case cmdid::ResetHeaderUnderline:
        differs = (s.lineStyle & kRuleBits) != (p.lineStyle & kRuleBits);
        st.text = text(french, "Underline: ", "Soulignement : ") + underlineName(s, french);
        break;
    default: {
        static const char* const kEnglish[] = {"Project: ", "Section: ", "Number: ", "Page#: ", "Date: ",
                                               "AltPTitle: "};
        static const char* const kFrench[] = {"Projet : ", "Section : ", "Numéro : ", "Page : ", "Date : ",
                                              "Second titre : "};
        // Only the six field ids may reach this branch: n runs from 1 to 6, and n - 1 indexes the
        // tables above.
        const int n = fieldItem(id);
        differs = !sameRect(s.item(n), p.item(n));
        st.text = rectText(french ? utf8ToAnsi(kFrench[n - 1]).c_str() : kEnglish[n - 1], s.item(n));
        // The second title's place counts only in a class 2 section, so elsewhere the entry stays
        // disabled even if the rectangles differ.
        if (id == cmdid::ResetSecondTitleField && typeClass(s) != 2)
            differs = false;
    }
    }
    st.enabled = usable && differs;
    return st;
}

// Clears the override bits but not the width, font or other value they covered. The valid bit is
// set as well, because cleared bits in a record that is not valid state nothing.
void changeFormatFlags(RixPIO& store, codenum code, std::uint8_t clear)
{
    FormatSettings& f = store.getSectionRecord(code).format;
    ChkPoint::traceChange(codeSlot(code), RixPIO::kTraceSection, "setFlagVal");
    f.flags = static_cast<std::uint8_t>((f.flags & ~clear) | FormatSettings::kValid);
    store.markSectionChanged(code);
}

// Returns without a trace or a change mark when the flags already say that the header is not the
// section's own. If the valid bit is missing it goes on, so that this gets recorded. The layout
// itself stays as it was.
void clearHeaderOverride(RixPIO& store, codenum code)
{
    FormatSettings& f = store.getSectionRecord(code).format;
    if ((f.auxFlags & kAuxValid) && !(f.auxFlags & FormatSettings::kAuxOwnHeader))
        return;
    ChkPoint::traceChange(codeSlot(code), RixPIO::kTraceSection, "setAuxFlagVal");
    f.auxFlags = static_cast<std::uint8_t>((f.auxFlags & ~FormatSettings::kAuxOwnHeader) | kAuxValid);
    store.markSectionChanged(code);
}

// Copies one part of the project's layout into the section's; true when it changed.
bool copyHeaderPart(int id, HdrLayout& s, const HdrLayout& p)
{
    const HdrLayout before = s;
    // The rule style is stored in the project's own code: converting it again
    // would turn a top rule into a bottom one.
    const auto rules = [&](std::uint8_t from) {
        // Only bits 1-2 are replaced: a lineStyle of 0x0B given 0x04 becomes 0x0D.
        s.lineStyle = static_cast<std::uint8_t>((s.lineStyle & ~kRuleBits) | (from & kRuleBits));
    };
    switch (id) {
    case cmdid::ResetHeaderStyle:
        // Rows, width and rule bits have commands of their own, so they are saved and put back
        // around the change of type. Within one class nothing is touched: a section of type 0 is
        // not turned into type 1.
        if (typeClass(s) != typeClass(p)) {
            const std::uint8_t rows = s.rows, width = s.width, style = s.lineStyle;
            s.setLayoutType(typeClass(p), false);
            s.rows = rows;
            s.width = width;
            rules(style);
        }
        break;
    case cmdid::ResetHeaderHeight: s.rows = p.rows; break;
    case cmdid::ResetHeaderWidth: s.width = p.width; break;
    case cmdid::ResetHeaderUnderline: rules(p.lineStyle); break;
    default: {
        const int n = fieldItem(id);
        HdrLayoutItem& to = s.item(n);
        const HdrLayoutItem& from = p.item(n);
        to.firstColumn = from.firstColumn;
        to.firstRow = from.firstRow;
        to.lastColumn = from.lastColumn;
        to.lastRow = from.lastRow;
    }
    }
    return !(s == before);
}

} // namespace

const std::vector<int>& overrideCommandIds()
{
    static const std::vector<int> ids = {
        cmdid::ResetAllOverrides,     cmdid::ResetDocumentWidth,     cmdid::ResetFont,
        cmdid::ResetFontSize,         cmdid::ResetJustification,     cmdid::ResetTabs,
        cmdid::ResetHeaderLayout,     cmdid::ResetHeaderHeight,      cmdid::ResetHeaderStyle,
        cmdid::ResetHeaderWidth,      cmdid::ResetHeaderUnderline,   cmdid::ResetProjectField,
        cmdid::ResetSecondTitleField, cmdid::ResetSectionTitleField, cmdid::ResetSectionNumberField,
        cmdid::ResetPageField,        cmdid::ResetDateField};
    return ids;
}

std::string underlineName(const HdrLayout& layout, bool french)
{
    static const char* const kEnglish[] = {"No Lines", "Top Underlined", "Bottom Underlined", "Top/Bottom Underlined"};
    static const char* const kFrench[] = {"Aucune ligne", "Ligne en haut", "Ligne en bas", "Lignes en haut et en bas"};
    // Turns the stored rule value into a position in the name tables: 1 (lineStyle 0x02) is the
    // bottom rule and 2 (0x04) the top one, the reverse of the tables' order. The mask and shift
    // keep the value within 0 to 3.
    static const int kIndex[] = {0, 2, 1, 3};
    const int index = kIndex[(layout.lineStyle & kRuleBits) >> 1];
    return french ? utf8ToAnsi(kFrench[index]) : std::string(kEnglish[index]);
}

// The two group commands get neither text nor check. What is left after them is taken for a header
// part, so id must come from overrideCommandIds.
OverrideCommandState overrideCommandState(int id, bool usable, const FormatSettings& section,
                                          const HdrLayout& sectionLayout, const HdrLayout& projectLayout, bool french)
{
    if (formatBit(id))
        return formatState(id, usable, section, french);
    OverrideCommandState s;
    if (id == cmdid::ResetAllOverrides) {
        s.enabled = usable && (overridden(section, FormatSettings::kOverrideMask) || headerOverridden(section));
        return s;
    }
    if (id == cmdid::ResetHeaderLayout) {
        s.enabled = usable && headerOverridden(section);
        return s;
    }
    return headerState(id, usable, sectionLayout, projectLayout, french);
}

StoreError applyOverrideCommand(RixPIO& store, codenum code, int id)
{
    if (!store.isValidCode(code))
        return err::BadSlot;
    return store.changeSectionUndoably(code, cmd::ResetOverride, [&] {
        SectionRecord& record = store.getSectionRecord(code);
        FormatSettings& f = record.format;
        if (const std::uint8_t bit = formatBit(id)) {
            // A record that is not yet valid is written even when the bit is clear; a valid one
            // without the override is left alone, with no trace or change mark.
            if (!f.valid() || (f.flags & bit))
                changeFormatFlags(store, code, bit);
        } else if (id == cmdid::ResetAllOverrides) {
            if (!f.valid() || (f.flags & FormatSettings::kOverrideMask))
                changeFormatFlags(store, code, FormatSettings::kOverrideMask);
            clearHeaderOverride(store, code);
        } else if (id == cmdid::ResetHeaderLayout) {
            clearHeaderOverride(store, code);
        } else {
            // The part is copied into a local layout first, so a section that already matches the
            // project is neither traced nor marked. The own-header flag is not touched: the
            // section keeps its own layout, with this one part now equal to the project's.
            const HdrLayout project = effectiveProjectLayout(*store.slot(codeSlot(code)).header);
            HdrLayout changed = record.layout;
            if (copyHeaderPart(id, changed, project)) {
                ChkPoint::traceChange(codeSlot(code), RixPIO::kTraceSection, "setHdrLayout");
                record.layout = changed;
                store.markSectionChanged(code);
            }
        }
    });
}

} // namespace tamrin
