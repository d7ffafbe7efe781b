/*
 * Fills a project header from stored default properties and writes such defaults back. A
 * ProjectDefaultsSource answers columns by name, either from the settings profile or from the
 * first row of a database table, and applyProjectDefaults lays the answers over the header; a
 * column without an answer leaves its field as it was. writeProjectDefaultsToRegistry produces the
 * same columns in reverse, so the number lists, the bit maps and their order must stay matched on
 * both sides. The functions taking a slot find its header through slotHeader, which gives null for
 * a slot not in use.
 */
#include "store/project/ProjectDefaults.h"

#include "platform/FixedField.h"
#include "platform/Services.h"
#include "platform/Sqlite.h"
#include "sectiontext/util/FileUtils.h"
#include "store/settings/ProfileValues.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

#include <charconv>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace tamrin {
namespace {

constexpr std::size_t kMaxColumnText = 255;
// Stored underline values and layout bits 1-2 map onto each other both ways.
constexpr std::uint8_t kUnderlineMap[4] = {0, 2, 1, 3};
// The low four bits of a stored item kind, by stored value.
constexpr std::uint8_t kItemKindMap[16] = {0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 0, 1, 0, 2, 1, 3};
// Indent and spacing, then three runs of kTabs numbers: the stops, the high halves of the
// attributes and their low halves.
constexpr std::size_t kTabNumbers = 2 + 3 * FormatSettings::kTabs;

std::string itemColumn(int n)
{
    return "ProjectHdrCustomItem" + std::to_string(n);
}

// Reads a leading whole number and ignores what follows it, so "12abc" gives 12. Text with no
// number up front, or one too large for an int, gives nothing rather than 0.
std::optional<int> parseWhole(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

// The numbers of a "%3.3d,%3.3d,..." text, as far as they read.
std::vector<int> numberList(std::string_view text)
{
    std::vector<int> numbers;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::optional<int> v = parseWhole(text.substr(0, comma));
        // An empty or unreadable entry ends the list, since skipping it would shift later numbers
        // into the wrong position: "003,,005" gives only 3.
        if (!v)
            break;
        numbers.push_back(*v);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return numbers;
}

std::string joinNumbers(const std::vector<int>& numbers)
{
    std::string out;
    for (int v : numbers) {
        char digits[16];
        // At least three digits, zero-filled: 5 becomes 005, while 1234 keeps all four.
        std::snprintf(digits, sizeof digits, "%3.3d", v);
        if (!out.empty())
            out += ',';
        out += digits;
    }
    return out;
}

// Keeps the low eight bits, so an out-of-range stored value wraps instead of being refused: 300
// becomes 44.
std::uint8_t byteOf(int v)
{
    return static_cast<std::uint8_t>(v & 0xFF);
}

// Each override bit is set only when the column's value differs from the one in f, and none is
// cleared here. The writer stores a format column only while its bit is set, so these bits decide
// which settings are saved as defaults.
void applyFormatColumns(FormatSettings& f, ProjectDefaultsSource& source)
{
    if (const auto just = source.readBool("ProjectSFJust"); just && *just != ((f.flags & FormatSettings::kJustified) != 0)) {
        f.flags = static_cast<std::uint8_t>(*just ? f.flags | FormatSettings::kJustified : f.flags & ~FormatSettings::kJustified);
        f.flags |= FormatSettings::kOverrideJustification;
    }
    if (const auto width = source.readLong("ProjectSFDocWidth");
        width && (*width & FormatSettings::kWidthMask) != (f.width & FormatSettings::kWidthMask)) {
        f.width = static_cast<std::uint16_t>(*width & FormatSettings::kWidthMask);
        f.flags |= FormatSettings::kOverrideWidth;
    }
    if (const auto font = source.readText("ProjectSFDefFont")) {
        // The name goes through a copy so that it is cut to the field's size before it is
        // compared; only a name that still differs then counts as an override.
        FormatSettings named = f;
        copyToField(named.fontName, *font); // at most 30 characters and a NUL
        if (!sameFontName(named, f)) {
            f.fontName = named.fontName;
            f.flags |= FormatSettings::kOverrideFont;
        }
    }
    if (const auto size = source.readLong("ProjectSFDefFontSize"); size && byteOf(*size) != f.fontSize) {
        f.fontSize = byteOf(*size);
        f.flags |= FormatSettings::kOverrideSize;
    }
    if (const auto tabs = source.readText("ProjectSFTIS")) {
        const std::vector<int> n = numberList(*tabs);
        // A list that is too short is dropped whole, since its runs would be incomplete; numbers
        // beyond kTabNumbers are ignored.
        if (n.size() >= kTabNumbers) {
            FormatSettings t = f;
            t.indent = byteOf(n[0]);
            t.spacing = byteOf(n[1]);
            for (std::size_t i = 0; i < FormatSettings::kTabs; ++i) {
                t.tabStops[i] = byteOf(n[2 + i]);
                // Both halves of an attribute go into one byte: 2 from the first run and 3 from
                // the second give 0x23.
                t.tabAttributes[i] = byteOf((n[2 + FormatSettings::kTabs + i] & 0x0F) << 4 |
                                            (n[2 + 2 * FormatSettings::kTabs + i] & 0x0F));
            }
            if (!t.sameTabBlock(f)) {
                f.copyTabBlock(t);
                f.flags |= FormatSettings::kOverrideTabs;
            }
        }
    }
}

void applyLayoutColumns(HdrLayout& l, ProjectDefaultsSource& source)
{
    if (const auto type = source.readLong("ProjectHdrCustomLayout"); type && byteOf(*type) != l.layoutType)
        l.setLayoutType(*type, false);
    // Only bits 1-2 are replaced. A stored 1 maps to 2 and lands as 0x04; the writer takes that 2
    // back through the same map to 1.
    if (const auto lines = source.readLong("ProjectHdrCustomUnderlines"))
        l.lineStyle = static_cast<std::uint8_t>((l.lineStyle & ~0x06) | kUnderlineMap[*lines & 3] << 1);
    if (const auto rows = source.readLong("ProjectHdrCustomLines"))
        l.rows = byteOf(*rows);
    if (const auto columns = source.readLong("ProjectHdrCustomColumns"))
        l.width = byteOf(*columns);
    if (const auto revision = source.readLong("ProjectHdrCustomRevision"))
        l.flag = byteOf(*revision);
    if (const auto items = source.readLong("ProjectHdrCustomItems"))
        l.itemCount = byteOf(*items);
    for (int n = 1; n <= static_cast<int>(HdrLayout::kCells); ++n) {
        const auto text = source.readText(itemColumn(n));
        if (!text)
            continue;
        const std::vector<int> v = numberList(*text);
        HdrLayoutItem& item = l.item(n);
        if (!v.empty()) {
            const auto kind = static_cast<std::uint8_t>(item.kind);
            // Only the low half of the kind comes from the column; the high half stays. Values 0
            // to 6 map to themselves, while a stored 9, for one, becomes 2.
            item.kind = static_cast<HdrItemKind>((kind & 0xF0) | kItemKindMap[v[0] & 0x0F]);
        }
        // The order in which formatHeaderItemColumn writes the fields after the kind; the two must
        // change together. A short list leaves the remaining fields alone.
        std::uint8_t* bytes[] = {&item.reserved1, &item.gap, &item.justification, &item.firstColumn,
                                 &item.firstRow, &item.lastColumn, &item.lastRow};
        for (std::size_t i = 1; i < v.size() && i <= std::size(bytes); ++i)
            *bytes[i - 1] = byteOf(v[i]);
    }
}

// Folds a style byte into 0, 1 or 2, plus 240 when the top bit is set: 0x83 has low bits 3, so it
// gives 2 + 240 = 242. Storing 242 (0xF2) again gives 242, so repeated saves do not drift.
int storedHeaderStyle(std::uint8_t style)
{
    if (style == 0)
        return 0;
    const int stored = (style & 0x07) > 1 ? 2 : 1;
    return (style & 0x80) ? stored + 240 : stored;
}

// Counts the rows from the items' positions, both ends included, instead of using l.rows: first
// row 1 and last row 3 give 3. Layout types above 1 span from item 5 to item 6; the others use
// item 1 alone.
int customLines(const HdrLayout& l)
{
    if (l.layoutType > 1)
        return l.item(6).lastRow - l.item(5).firstRow + 1;
    return l.item(1).lastRow - l.item(1).firstRow + 1;
}

void headerBytes(const ProjectHeader& header, std::array<std::uint8_t, ProjectHeader::kSize>& bytes)
{
    // Zeroed first so that bytes the header does not write cannot differ between two headers being
    // compared.
    bytes.fill(0);
    ByteWriter out(bytes);
    header.write(out);
}

ProjectHeader* slotHeader(RixPIO& store, int slot)
{
    return store.isSlotInUse(slot) ? store.slot(slot).header.get() : nullptr;
}

} // namespace

std::optional<int> ProfileDefaultsSource::readLong(std::string_view column)
{
    int value = 0;
    return tamrin::readInt(profile_, kProjectSettingsSection, column, value) ? std::optional<int>(value) : std::nullopt;
}

std::optional<bool> ProfileDefaultsSource::readBool(std::string_view column)
{
    int value = 0;
    return readSwitch(profile_, kProjectSettingsSection, column, value) ? std::optional<bool>(value != 0) : std::nullopt;
}

std::optional<std::string> ProfileDefaultsSource::readText(std::string_view column)
{
    std::string value;
    if (!tamrin::readString(profile_, kProjectSettingsSection, column, value))
        return std::nullopt;
    value.resize(std::min(value.size(), kMaxColumnText));
    return value;
}

// Returns 0 also when the table has no row; columns_ is then empty, which the caller checks
// separately. Clearing it first keeps a failed read from leaving an earlier row behind.
int DatabaseDefaultsRow::readFirstRow(const std::string& databasePath, std::string& error)
{
    columns_.clear();
    SqliteDatabase db;
    if (const int rc = db.open(databasePath, SqliteDatabase::Mode::ReadOnly)) {
        error = db.isOpen() ? db.errorMessage() : databasePath;
        return rc;
    }
    if (db.holdsStoredCode()) {
        // A view could keep the read waiting: the data source holds tables only.
        error = databasePath + ": the data source holds views or triggers";
        return SQLITE_ERROR;
    }
    SqliteStatement q = db.prepare("SELECT * FROM [Project] LIMIT 1");
    const SqliteStatement::Step step = q.isValid() ? q.step() : SqliteStatement::Step::Error;
    if (step == SqliteStatement::Step::Error) {
        error = db.errorMessage();
        // Never 0 here, as the caller takes 0 for success.
        return db.errorCode() ? db.errorCode() : 1;
    }
    if (step == SqliteStatement::Step::Row)
        for (int c = 0; c < q.columnCount(); ++c)
            if (!q.columnIsNull(c))
                columns_[q.columnName(c)] = q.columnText(c).substr(0, kMaxColumnText);
    return 0;
}

std::optional<int> DatabaseDefaultsRow::readLong(std::string_view column)
{
    const auto it = columns_.find(column);
    return it == columns_.end() ? std::nullopt : parseWhole(it->second);
}

std::optional<bool> DatabaseDefaultsRow::readBool(std::string_view column)
{
    const std::optional<int> v = readLong(column);
    return v ? std::optional<bool>(*v != 0) : std::nullopt;
}

std::optional<std::string> DatabaseDefaultsRow::readText(std::string_view column)
{
    const auto it = columns_.find(column);
    return it == columns_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void applyProjectDefaults(ProjectHeader& header, ProjectDefaultsSource& source)
{
    if (const auto v = source.readLong("ProjectPFlagsSet"))
        header.flagsSet = static_cast<std::uint16_t>(*v);
    if (const auto v = source.readLong("ProjectPFlagsValues"))
        header.flagValues = static_cast<std::uint16_t>(*v);
    if (const auto margins = source.readText("ProjectBM")) {
        const std::vector<int> m = numberList(*margins);
        // A short list changes only the leading margins, and surplus numbers are ignored.
        for (std::size_t i = 0; i < m.size() && i < header.margins.size(); ++i)
            header.margins[i] = static_cast<std::uint16_t>(m[i]);
    }
    applyFormatColumns(header.format, source);
    const char* locBits[] = {"ProjectLOCPrintDivTitles", "ProjectLOCPrintDivNbrs", "ProjectLOCULDivTitles"};
    for (int bit = 0; bit < 3; ++bit)
        if (const auto on = source.readBool(locBits[bit]))
            header.locFlags = static_cast<std::uint8_t>(*on ? header.locFlags | (1 << bit) : header.locFlags & ~(1 << bit));
    if (const auto suffix = source.readText("ProjectLOCNumberSuffix"))
        copyToField(header.locSuffix, *suffix);
    if (const auto style = source.readLong("ProjectHdrDefaultLayout"))
        header.headerStyle = byteOf(*style);
    if (const auto custom = source.readBool("ProjectHdrCustom"))
        header.customLayout = *custom ? 1 : 0;
    applyLayoutColumns(header.layout, source);
    // Like a layout read from a project file, it must fit the header grid.
    header.layout.clampToGrid();
}

std::string formatMarginsColumn(const ProjectHeader& header)
{
    return joinNumbers({header.margins[0], header.margins[1], header.margins[2], header.margins[3]});
}

std::string formatTabsColumn(const FormatSettings& f)
{
    std::vector<int> n{f.indent, f.spacing};
    for (std::uint8_t stop : f.tabStops)
        n.push_back(stop);
    for (std::uint8_t a : f.tabAttributes)
        n.push_back(a >> 4);
    for (std::uint8_t a : f.tabAttributes)
        n.push_back(a & 0x0F);
    return joinNumbers(n);
}

std::string formatHeaderItemColumn(const HdrLayoutItem& item)
{
    return joinNumbers({static_cast<std::uint8_t>(item.kind) & 0x0F, item.reserved1, item.gap, item.justification,
                        item.firstColumn, item.firstRow, item.lastColumn, item.lastRow});
}

// Every write is tried even after one fails, because &= does not short-circuit; the result is true
// only if all of them and the batch succeed.
bool writeProjectDefaultsToRegistry(const ProjectHeader& header, Profile& profile)
{
    const std::string_view s = kProjectSettingsSection;
    const FormatSettings& f = header.format;
    const HdrLayout& l = header.layout;
    ProfileBatch batch(profile);
    bool ok = writeInt(profile, s, "ProjectPFlagsSet", header.flagsSet);
    ok &= writeInt(profile, s, "ProjectPFlagsValues", header.flagValues);
    ok &= writeString(profile, s, "ProjectBM", formatMarginsColumn(header));
    auto formatColumn = [&](std::uint8_t overrideBit, std::string_view name, auto write) {
        // A setting without its override bit is deleted rather than skipped, so that a value from
        // an earlier save cannot come back at the next load.
        ok &= (f.flags & overrideBit) ? write(name) : deleteValue(profile, s, name);
    };
    formatColumn(FormatSettings::kOverrideJustification, "ProjectSFJust",
                 [&](std::string_view n) { return writeSwitch(profile, s, n, (f.flags & FormatSettings::kJustified) ? 1 : 0); });
    formatColumn(FormatSettings::kOverrideWidth, "ProjectSFDocWidth",
                 [&](std::string_view n) { return writeInt(profile, s, n, f.width & FormatSettings::kWidthMask); });
    formatColumn(FormatSettings::kOverrideFont, "ProjectSFDefFont",
                 [&](std::string_view n) { return writeString(profile, s, n, f.fontText()); });
    formatColumn(FormatSettings::kOverrideSize, "ProjectSFDefFontSize",
                 [&](std::string_view n) { return writeInt(profile, s, n, f.fontSize); });
    formatColumn(FormatSettings::kOverrideTabs, "ProjectSFTIS",
                 [&](std::string_view n) { return writeString(profile, s, n, formatTabsColumn(f)); });
    ok &= writeSwitch(profile, s, "ProjectLOCPrintDivTitles", (header.locFlags & 1) ? 1 : 0);
    ok &= writeSwitch(profile, s, "ProjectLOCPrintDivNbrs", (header.locFlags & 2) ? 1 : 0);
    ok &= writeSwitch(profile, s, "ProjectLOCULDivTitles", (header.locFlags & 4) ? 1 : 0);
    ok &= writeString(profile, s, "ProjectLOCNumberSuffix", fieldText(header.locSuffix).substr(0, 3));
    ok &= writeInt(profile, s, "ProjectHdrDefaultLayout", storedHeaderStyle(header.headerStyle));
    ok &= writeSwitch(profile, s, "ProjectHdrCustom", header.customLayout ? 1 : 0);
    ok &= writeInt(profile, s, "ProjectHdrCustomLayout", l.layoutType == 0 ? 0 : (l.layoutType == 1 ? 1 : 2));
    ok &= writeInt(profile, s, "ProjectHdrCustomUnderlines", kUnderlineMap[(l.lineStyle >> 1) & 3]);
    ok &= writeInt(profile, s, "ProjectHdrCustomLines", customLines(l));
    ok &= writeInt(profile, s, "ProjectHdrCustomColumns", l.width);
    ok &= writeInt(profile, s, "ProjectHdrCustomRevision", l.flag);
    ok &= writeInt(profile, s, "ProjectHdrCustomItems", l.itemCount);
    // Columns past itemCount are removed for the same reason: a header with 4 items keeps only
    // columns 1 to 4.
    for (int n = 1; n <= static_cast<int>(HdrLayout::kCells); ++n)
        ok &= n <= l.itemCount ? writeString(profile, s, itemColumn(n), formatHeaderItemColumn(l.item(n)))
                               : deleteValue(profile, s, itemColumn(n));
    // end() comes first so that it is called even when a write failed.
    return batch.end() && ok;
}

ProjectHeader builtInDefaultsHeader()
{
    return ProjectHeader::makeDefault();
}

StoreError loadProjectDefaultsFromRegistry(RixPIO& store, int slot, Profile& profile)
{
    ProjectHeader* header = slotHeader(store, slot);
    if (!header)
        return err::BadSlot;
    ProfileDefaultsSource source(profile);
    applyProjectDefaults(*header, source);
    store.slot(slot).headerChanged = 1;
    return err::Ok;
}

StoreError loadProjectDefaultsFromDatabase(RixPIO& store, int slot, const std::string& databasePath)
{
    ProjectHeader* header = slotHeader(store, slot);
    if (!header)
        return err::BadSlot;
    DatabaseDefaultsRow row;
    std::string error;
    // Tested from left to right, so the database is opened only after the path is found to exist.
    // Each failure gives the same warning and leaves the header untouched.
    if (databasePath.empty() || !fileExists(databasePath) || row.readFirstRow(databasePath, error) != 0) {
        notifier().show(Severity::Warning, "Error opening Project Default Properties database '" + databasePath + "'");
        return err::OpenFailed;
    }
    // An empty table is no error: the header and its changed mark stay as they were.
    if (!row.empty()) {
        applyProjectDefaults(*header, row);
        store.slot(slot).headerChanged = 1;
    }
    return err::Ok;
}

StoreError applyNewProjectDefaults(RixPIO& store, int slot, SYSIO& sysio, Profile& profile)
{
    // 1 takes the profile and 2 the database; any other value leaves the header as it is and
    // counts as success.
    switch (sysio.settings.OpenProjectWithSavedProperties) {
    case 1:
        return loadProjectDefaultsFromRegistry(store, slot, profile);
    case 2:
        return loadProjectDefaultsFromDatabase(store, slot, sysio.projectDefaultsDatabasePath());
    default:
        return err::Ok;
    }
}

bool saveProjectDefaults(RixPIO& store, int slot, Profile& profile)
{
    ProjectHeader* header = slotHeader(store, slot);
    if (!header || !writeProjectDefaultsToRegistry(*header, profile))
        return false;
    // Cleared only after a full save; projectMatchesDefaults clears the same word before it
    // compares.
    header->word484 = 0;
    return true;
}

bool saveBuiltInProjectDefaults(RixPIO& store, int slot, Profile& profile)
{
    // kBuiltInProject stands for freshly made defaults, not for an open slot, so it is tested
    // before slotHeader is asked.
    if (slot == kBuiltInProject)
        return writeProjectDefaultsToRegistry(builtInDefaultsHeader(), profile);
    const ProjectHeader* header = slotHeader(store, slot);
    return header && writeProjectDefaultsToRegistry(*header, profile);
}

// Lays the profile's defaults over a built-in header, evens out the fields that belong to the
// project itself, and compares the two as written bytes. A slot not in use never matches.
bool projectMatchesDefaults(RixPIO& store, int slot, Profile& profile)
{
    ProjectHeader builtIn = builtInDefaultsHeader();
    ProjectHeader* project = slot == kBuiltInProject ? &builtIn : slotHeader(store, slot);
    if (!project)
        return false;
    ProjectHeader defaults = builtInDefaultsHeader();
    ProfileDefaultsSource source(profile);
    applyProjectDefaults(defaults, source);
    // Taken from the project because no column sets them; otherwise a project's name alone would
    // make it differ from its defaults.
    defaults.kind = project->kind;
    defaults.language = project->language;
    defaults.name = project->name;
    defaults.readOnly = project->readOnly;
    // The project's own header style is not a property the defaults decide.
    // The whole byte is taken: a style stored as 241 or 242 reads back with
    // bits 4-6 set, and a project made from those defaults must still match.
    if (project->headerStyle != 0)
        defaults.headerStyle = project->headerStyle;
    // This writes to the open project's own header, not to a copy, unless the built-in project was
    // asked for.
    project->word484 = 0;
    std::array<std::uint8_t, ProjectHeader::kSize> a{}, b{};
    headerBytes(defaults, a);
    headerBytes(*project, b);
    return a == b;
}

} // namespace tamrin
