/*
 * Turns the paragraph settings of a project into a justify value and 29 short number texts, and
 * back. An IndentTable of 28 bytes sits between the two: indentTableOf and setIndentTable copy it
 * from and to FormatSettings, load and showTable write it out as texts, and readTable builds it
 * again from them. apply compares the rebuilt table with the stored one and writes and propagates
 * just what differs. standardIndentTable and recognizeIndentTable supply and detect the two preset
 * layouts.
 */
#include "shell/sheets/ProjectPPParaFormat.h"

#include "platform/CodePage1252.h"
#include "platform/StringCatalog.h"
#include "shell/sheets/SheetLock.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"

#include <charconv>
#include <cstdio>

namespace tamrin {

namespace {

// Index of the first spacing byte; it equals 2 + kTabs, behind the two columns and the 13 level
// indents.
constexpr int kSpacing = 15;
constexpr int kShownLevels = 9;

// The leading whole number of a text, 0 when there is none (as the old
// field exchange read it).
int leadingNumber(const std::string& text)
{
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0;
    // from_chars takes a minus sign but no plus, so a plus is stepped over here.
    if (text[i] == '+')
        ++i;
    int v = 0;
    // Text after the digits is ignored and a number too big for int gives 0: "12ab" reads as 12,
    // "abc" as 0.
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), v);
    return r.ec == std::errc() ? v : 0;
}

// Pads with a blank, so 5 gives " 5"; leadingNumber skips that blank when the text is read back.
std::string twoDigits(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", v);
    return buf;
}

} // namespace

IndentTable indentTableOf(const FormatSettings& format)
{
    IndentTable t{};
    t[0] = format.indent;
    t[1] = format.spacing;
    for (std::size_t i = 0; i < FormatSettings::kTabs; ++i) {
        t[2 + i] = format.tabStops[i];
        t[2 + FormatSettings::kTabs + i] = format.tabAttributes[i];
    }
    return t;
}

void setIndentTable(FormatSettings& format, const IndentTable& t)
{
    format.indent = t[0];
    format.spacing = t[1];
    for (std::size_t i = 0; i < FormatSettings::kTabs; ++i) {
        format.tabStops[i] = t[2 + i];
        format.tabAttributes[i] = t[2 + FormatSettings::kTabs + i];
    }
}

IndentTable standardIndentTable(IndentFormat format)
{
    IndentTable t{};
    const bool csc = format == IndentFormat::Csc;
    t[1] = csc ? 2 : 3;
    // Level 1 is at 5 for CSC and 22 for Rix, level 13 at 65 and 82, so every value fits a byte.
    for (int level = 1; level <= 13; ++level)
        t[static_cast<std::size_t>(1 + level)] = static_cast<std::uint8_t>(csc ? level * 5 : level * 5 + 17);
    // Just level 1 has spacing, 1 in each half; the other spacing bytes stay 0.
    t[kSpacing] = 0x11;
    return t;
}

IndentFormat recognizeIndentTable(const IndentTable& t)
{
    for (IndentFormat f : {IndentFormat::Rix, IndentFormat::Csc}) {
        const IndentTable s = standardIndentTable(f);
        bool same = t[0] == s[0] && t[1] == s[1] && t[kSpacing] == s[kSpacing];
        for (int i = 2; i <= 9 && same; ++i)
            same = t[static_cast<std::size_t>(i)] == s[static_cast<std::size_t>(i)];
        for (int i = kSpacing + 1; i <= 22 && same; ++i)
            same = t[static_cast<std::size_t>(i)] == 0;
        if (same)
            return f;
    }
    return IndentFormat::Custom;
}

std::string ProjectPPParaFormat::rowLabels()
{
    const bool french = interfaceLanguage() == French;
    std::string text = utf8ToAnsi(french ? "Note au rédac.\nTitre" : "SpecNote\nTitle");
    for (int level = 1; level <= kShownLevels; ++level)
        text += (french ? "\n    Niveau  " : "\n    Level\t") + twoDigits(level);
    return text;
}

void ProjectPPParaFormat::load(RixPIO& store, int slot)
{
    const FormatSettings& format = store.slot(slot).header->format;
    justify = (format.flags & FormatSettings::kJustified) ? 1 : 0;
    const IndentTable t = indentTableOf(format);
    numbers[0] = twoDigits(t[0]);
    numbers[1] = twoDigits(t[1]);
    for (int level = 0; level < kShownLevels; ++level) {
        // One byte holds both halves: 0x21 is shown as 2 and 1.
        const std::uint8_t spacing = t[static_cast<std::size_t>(kSpacing + level)];
        numbers[static_cast<std::size_t>(kLevels + level)] = twoDigits(t[static_cast<std::size_t>(2 + level)]);
        numbers[static_cast<std::size_t>(kHighSpacing + level)] = twoDigits(spacing >> 4);
        numbers[static_cast<std::size_t>(kLowSpacing + level)] = twoDigits(spacing & 0x0F);
    }
}

IndentTable ProjectPPParaFormat::readTable(const IndentTable& start) const
{
    // Levels 10 to 13 and the last four bytes have no text and keep the values of start.
    IndentTable t = start;
    auto number = [&](int i) { return leadingNumber(numbers[static_cast<std::size_t>(i)]); };
    t[0] = static_cast<std::uint8_t>(number(0));
    t[1] = static_cast<std::uint8_t>(number(1));
    for (int level = 0; level < kShownLevels; ++level) {
        // The cast keeps the low eight bits, so 300 would be stored as 44.
        t[static_cast<std::size_t>(2 + level)] = static_cast<std::uint8_t>(number(kLevels + level));
        // Each half keeps its own four bits: a large low value must not spill into the high half.
        t[static_cast<std::size_t>(kSpacing + level)] =
            static_cast<std::uint8_t>(((number(kHighSpacing + level) << 4) & 0xF0) | (number(kLowSpacing + level) & 0x0F));
    }
    return t;
}

void ProjectPPParaFormat::showTable(const IndentTable& t)
{
    // The title columns of the standard tables are 3 and 2, so four bits hold them whole.
    numbers[0] = twoDigits(t[0] & 0x0F);
    numbers[1] = twoDigits(t[1] & 0x0F);
    for (int level = 0; level < kShownLevels; ++level) {
        const std::uint8_t spacing = t[static_cast<std::size_t>(kSpacing + level)];
        numbers[static_cast<std::size_t>(kLevels + level)] = twoDigits(t[static_cast<std::size_t>(2 + level)]);
        numbers[static_cast<std::size_t>(kHighSpacing + level)] = twoDigits(spacing >> 4);
        numbers[static_cast<std::size_t>(kLowSpacing + level)] = twoDigits(spacing & 0x0F);
    }
}

int ProjectPPParaFormat::apply(SheetContext& context)
{
    FormatSettings& format = context.store.slot(context.slot).header->format;
    SheetLock lock(context, cmd::PrjPropPara);
    int result = 0;
    // Shared steps of both changes. propagateProjectSettings gets no values, just the slot and a
    // mask of the settings concerned, so the header must hold the new ones before that call.
    auto write = [&](std::uint8_t mask, auto&& store) {
        ChkPoint::traceChange(context.slot, RixPIO::kTraceLinked, "pushSectionSettings");
        store();
        context.store.propagateProjectSettings(context.slot, mask);
        markProjectModified(context);
        result = 1;
    };
    const bool justified = (format.flags & FormatSettings::kJustified) != 0;
    if ((justify != 0) != justified && lock.take(CommandLockKind::HeaderAndSections))
        write(FormatSettings::kOverrideJustification, [&] {
            format.flags = static_cast<std::uint8_t>(justify ? format.flags | FormatSettings::kJustified
                                                             : format.flags & ~FormatSettings::kJustified);
        });
    // The bytes without a text come from the Rix table, so levels 10 to 13 are compared, and
    // stored, as 67, 72, 77 and 82 even when the shown numbers are the CSC ones.
    const IndentTable table = readTable(standardIndentTable(IndentFormat::Rix));
    if (table != indentTableOf(format) && lock.take(CommandLockKind::HeaderAndSections))
        write(FormatSettings::kOverrideTabs, [&] { setIndentTable(format, table); });
    return result;
}

} // namespace tamrin
