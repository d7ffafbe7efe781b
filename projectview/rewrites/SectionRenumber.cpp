/*
 * Looks up 1995 section numbers in the cross-reference table and writes the 2004 ones in their
 * place, in stored sections or in a plain text file. For a section, renumberSectionToMF2004 finds
 * the new number and title, updates the numbers the text cites, rewrites the text and stores it as
 * a new version. The two commands wrap that call in a checkpoint, committed only when a version
 * was stored, and then auto-save where the project asks for it. The file conversion shares the
 * table lookup and the digit joining but touches no store. The table must stay open for as long as
 * a run uses it.
 */
#include "projectview/rewrites/SectionRenumber.h"

#include "platform/AtomicFile.h"
#include "platform/FixedField.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/reports/RenumberBlock.h"
#include "projectview/reports/ReportSections.h"
#include "projectview/reports/ReportStrings.h"
#include "projectview/list/SectionListRules.h"
#include "projectview/rewrites/HeaderItemArea.h"
#include "projectview/rewrites/SearchedSection.h"
#include "projectview/rewrites/RewriteStrings.h"
#include "projectview/rewrites/StoreRewrittenSection.h"
#include "sectiontext/export/QuillonExport.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"
#include "sectiontext/lineformat/FormatSettings.h"
#include "sectiontext/meta/CompileMetaDataReferences.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/meta/SectionNumberFinder.h"
#include "sectiontext/meta/UpdateMetaDataReferences.h"
#include "store/file/EntryAttributes.h"
#include "store/headers/HDRUtils.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"
#include "store/undo/CommandLock.h"
#include "store/undo/ViewRefresher.h"

#include <cctype>
#include <filesystem>
#include <fstream>

namespace tamrin {

namespace {

// Bounds both the title read from the header and the new title taken from the table.
constexpr std::size_t kTitleSize = 140;
// A text file of section numbers is far smaller; a larger one is not read.
constexpr std::uintmax_t kMaxConvertedFile = 16u << 20;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view skipBlanks(std::string_view t)
{
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    return t;
}

bool sameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts are needed because std::tolower is undefined for a negative char, which an ANSI
    // letter above 127 is where char is signed.
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

// A six-digit number as the header writes it: three pairs of digits apart.
std::string spacedByBlanks(const std::string& number)
{
    // Any other length comes back as it is: "099123" gives "09 91 23", while a longer "099123.13"
    // stays unspaced.
    if (number.size() != 6)
        return number;
    return number.substr(0, 2) + " " + number.substr(2, 2) + " " + number.substr(4, 2);
}

void warnStore(const char* where, StoreError rc)
{
    notifier().show(Severity::Warning, std::string(where) + ", rc=" + std::to_string(rc) + ".");
}

// A section opened for renumbering: dropped unless its new version was stored.
struct OpenForRewrite {
    // Made only after ZopenSection succeeded, so that each early return from then on releases the
    // section.
    OpenForRewrite(RixPIO& s, codenum c) : store(s), code(c) {}
    // The open test covers a section the store has already closed, which must not be reset a
    // second time.
    ~OpenForRewrite()
    {
        if (!stored && store.isSectionOpen(code))
            (void)store.resetSection(code); // the section stays as it was
    }
    RixPIO& store;
    codenum code;
    bool stored = false;
};

} // namespace

// The rows are read only to learn that the table has some, and are then dropped; later lookups go
// through the table object itself.
std::unique_ptr<CDAOSectionTitlesSet> openSectionTitlesTable(const std::string& databasePath)
{
    auto table = std::make_unique<CDAOSectionTitlesSet>(databasePath);
    std::vector<SectionXrefRow> rows;
    if (table->openDatabase(true) != err::Ok || !table->readRows(rows) || rows.empty())
        return nullptr;
    return table;
}

void closeSectionTitlesTable(std::unique_ptr<CDAOSectionTitlesSet>& table) { table.reset(); }

// On false, row is left untouched. When several rows share the 1995 number, the first one found
// counts. The language picks the titles and the change flag, never the numbers.
bool seekSectionTitle(CDAOSectionTitlesSet& table, bool french, std::string_view indexName, const std::string& number,
                      SectionTitleRow& row)
{
    // The index picks a column of the table's own; nothing of the name reaches SQL.
    if (indexName != "MF_1995")
        return false;
    const std::vector<SectionXrefRow> found = table.findBy1995(number);
    if (found.empty())
        return false;
    const SectionXrefRow& r = found.front();
    row.mf1995 = r.mf1995;
    row.mf2004 = r.mf2004;
    row.oldTitle = french ? r.frenchTitle1995 : r.englishTitle1995;
    row.newTitle = french ? r.frenchTitle2004 : r.englishTitle2004;
    row.titleChanges = french ? r.frenchChanged : r.englishChanged;
    return true;
}

// Works by dropping words from the front until a number starts. "Sect. 09912 Painting" loses
// "Sect", then the lone "." as a word, and gives "09912". The longer "Section" is tested first,
// because "Section09912" cut after "Sect" would leave "ion09912", and its number would be lost
// with that word.
std::string headerNumber1995(std::string_view t)
{
    t = skipBlanks(t);
    if (t.size() >= 7 && sameNoCase(t.substr(0, 7), "Section"))
        t = skipBlanks(t.substr(7));
    else if (t.size() >= 4 && sameNoCase(t.substr(0, 4), "Sect"))
        t = skipBlanks(t.substr(4));
    // A number starts with a digit, or with a letter A to G or Z in either case followed by a
    // digit, so a plain word such as "General" is not mistaken for one.
    auto startsNumber = [](std::string_view s) {
        if (s.empty())
            return false;
        if (isDigit(s[0]))
            return true;
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
        return s.size() > 1 && ((c >= 'A' && c <= 'G') || c == 'Z') && isDigit(s[1]);
    };
    // Each round drops one word, or empties the view when no blank is left, so the loop ends. It
    // also stops below five characters, and such a short rest is returned as it stands: "Part 12"
    // gives "12".
    while (t.size() >= 5 && !startsNumber(t)) {
        const std::size_t blank = t.find(' ');
        t = blank == std::string_view::npos ? std::string_view() : skipBlanks(t.substr(blank));
    }
    return std::string(t.substr(0, std::min<std::size_t>(5, t.size())));
}

// Drops blanks and the byte 0xB0 and checks nothing else, so the result has six characters only if
// the input held six others. "09 91 23.13" gives "099123.13".
std::string sixDigits(std::string_view number)
{
    std::string digits;
    for (char c : number)
        if (c != ' ' && c != '\xB0')
            digits += c;
    return digits;
}

// Nothing is stored until the number, the title and the cited numbers are settled and the text is
// written, so an error before that leaves the section as it was. fresh stays kNoSection until the
// store call sets it. A cited number missing from the table does not stop the run, but the
// section's own number does.
StoreError renumberSectionToMF2004(const RenumberRun& run, codenum code, codenum& fresh)
{
    RixPIO& store = run.store;
    fresh = kNoSection;
    const SectionRecord record = store.getSectionRecord(code);
    if (const StoreError rc = store.ZopenSection(code, 2, false, 0, false, false, nullptr, false))
        return rc;
    OpenForRewrite open(store, code);
    const std::string text = openSectionText(store, code);
    HDRUtils engine;
    prepareHeaderEngine(engine, 2, record.layout);
    if (!engine.parseSectionHeader({}, text, sectionformat::LineFormat, false, false))
        return kHeaderUnreadable;
    // Area 0 takes the number and area 1 the title. Area 1 stays empty unless the title is to be
    // replaced, and area 2 is not used here.
    std::array<HeaderRewriteArea, 3> areas{};
    areas[0] = headerItemArea(record.layout, engine, HdrItemKind::SectionNumber);
    const HeaderRewriteArea titleArea = headerItemArea(record.layout, engine, HdrItemKind::SectionTitle);
    const std::string number = headerNumber1995(fieldText(engine.texts.sectionNumber));
    const std::string headerTitle = boundedCopy(
        codePages().oemToAnsiText(fieldText(engine.language == 1 ? engine.texts.sectionTitleFrench
                                                                 : engine.texts.sectionTitleEnglish)),
        kTitleSize);
    const bool french = formatIsFrench(record.format);
    // Tested after the open, so the guard above releases the section on this return too.
    if (!run.table)
        return kTableUnavailable;
    SectionTitleRow row;
    // The new title starts as the header's own, so the report shows the same title twice when the
    // table asks for no change.
    RenumberRecord renumbered{number, headerTitle, "", headerTitle};
    if (seekSectionTitle(*run.table, french, "MF_1995", number, row)) {
        renumbered.newNumber = sixDigits(row.mf2004);
        // The flag alone is not enough: a header title that already equals the new one but for
        // case is kept, and its capitals with it.
        if (row.titleChanges && !sameNoCase(row.newTitle, headerTitle)) {
            renumbered.newTitle = boundedCopy(row.newTitle, kTitleSize);
            areas[1] = titleArea;
            // The table's titles are ANSI and the section text is OEM, so the title is converted
            // back before it goes into the header.
            areas[1].replacement = codePages().ansiToOemText(renumbered.newTitle);
        }
    } else if (number == "00000" || number == "99999") {
        // These two numbers need no row in the table: "00000" becomes "000000", written in the
        // header as "00 00 00".
        renumbered.newNumber = std::string(6, number[0]);
    } else {
        notifier().show(Severity::Warning, "Section number " + number + " not found.");
        return kNumberNotInTable;
    }
    areas[0].replacement = spacedByBlanks(renumbered.newNumber);

    std::unique_ptr<MyMetaList> list = buildSectionMetaList(text);
    if (!list)
        return err::ConversionFailed;
    CListRefIDElement references;
    CListStdNoElement standards;
    CompileMetaDataReferences pass(*list, &references, &standards);
    pass.exportToList(0, 1);
    std::string notFound;
    for (std::size_t k = 0; k < references.size(); ++k) {
        RefIDElem& cited = *references.at(k);
        const std::string citedNumber(cited.numberText());
        SectionTitleRow r;
        // A cited number without a row keeps its old form in the text and is gathered for the
        // report, as in "01234, 05678".
        if (!seekSectionTitle(*run.table, french, "MF_1995", citedNumber, r)) {
            notFound += (notFound.empty() ? "" : ", ") + citedNumber;
            continue;
        }
        cited.setNewNumber(sixDigits(r.mf2004));
        cited.setTitle(r.oldTitle);
        // The new title is left empty only when the flag is clear and both titles are equal. If
        // either one shows a difference, the new title is passed on.
        cited.setNewTitle(!r.titleChanges && r.oldTitle == r.newTitle ? std::string() : r.newTitle);
    }
    // Runs after the loop, because the new numbers and titles must be set on the cited entries
    // before the list is updated.
    UpdateMetaDataReferences update(*list);
    update.exportToList(0, 1);
    const LineFormatWrite written = writeSectionText(text, *list, areas, french ? 1 : 0);
    if (!written.ok) {
        notifier().show(Severity::Warning, "Section " + number + " is left unchanged: " + written.error);
        return err::ConversionFailed;
    }
    const StoreError rc = storeRewrittenSection(store, run.checkpoints, code, fresh, written.text,
                                                cmd::RenumberSections, 0);
    open.stored = true; // stored or dropped by the store call
    if (rc != err::Ok)
        return rc;
    if (run.views)
        run.views->refreshViews(true, 0);
    std::string block;
    formatRenumberBlock(block, renumbered, run.report != nullptr, pass, notFound);
    // A project run collects the blocks for one report at its end; a single section shows its
    // block at once in a message.
    if (run.report) {
        writeReportBanner(reportstr::RenumberTitle, reportstr::DateLine, fieldText(store.slot(codeSlot(code)).header->name),
                          *run.report);
        writeTextAndRule(block, *run.report);
    } else {
        notifier().show(Severity::Info, block, Buttons::Ok, "Section " + number);
    }
    return err::Ok;
}

// A number text of six or more characters counts as renumbered already and gives Ok without a
// checkpoint. A table that cannot be opened is not caught here: it reaches renumberSectionToMF2004
// as null, comes back as kTableUnavailable, and the checkpoint is discarded.
StoreError renumberSectionNumbers(RixPIO& store, ChkPoint& checkpoints, ViewRefresher* views, codenum code,
                                  const std::string& databasePath)
{
    if (store.getSectionNumberText(code).size() >= 6) {
        notifier().show(Severity::Info, rewriteString(rewritestr::AlreadySixDigits));
        return err::Ok;
    }
    const int slot = codeSlot(code);
    std::unique_ptr<CDAOSectionTitlesSet> table = openSectionTitlesTable(databasePath);
    const int position = checkpoints.beginCheckpoint(slot, cmd::RenumberSections, 1);
    codenum fresh = kNoSection;
    const StoreError rc = renumberSectionToMF2004({store, &checkpoints, views, table.get(), nullptr}, code, fresh);
    closeRewriteCheckpoint(checkpoints, slot, position, rc == err::Ok ? 1 : 0);
    if (rc == err::LockNotHeld)
        notifier().show(Severity::Warning, "renumberSectionNumbers: " + commandRefusedText("renumber the section"));
    if (rc != err::Ok)
        return rc;
    // By now the new version is stored, so a failed auto-save only warns and the result stays Ok.
    if (store.autoSaves(slot))
        if (const StoreError saved = store.autoSaveSection(fresh, code))
            warnStore("renumberSectionNumbers: Error auto-saving Section changes", saved);
    if (views)
        views->refreshViews(true, 0);
    return rc;
}

// Goes over the project twice: the first walk marks the sections to renumber and counts them, the
// second renumbers the marked ones. The count is needed before the checkpoint begins, and with
// nothing marked neither the table nor a checkpoint is opened.
int renumberProjectToMF2004(RixPIO& store, ChkPoint& checkpoints, ViewRefresher* views, int slot,
                            const std::string& databasePath)
{
    if (!store.isSlotInUse(slot))
        return 0;
    SectAttrFilter filter;
    filter.count = 1;
    filter.criteria[0].type = 0;
    // Marks left from an earlier command would otherwise be renumbered along with the ones set
    // below.
    store.clearSectionMarks(slot);
    int marked = 0;
    // Passes over sections whose number text already has six or more characters, and those with
    // the kMarkContents attribute.
    for (codenum c = store.findFirstSection(slot, true, filter); !isNoSection(c); c = store.findNextSection(c, true, filter))
        if (store.getSectionNumberText(c).size() < 6 &&
            !(store.getSectionRecord(c).entry.attributeMask & sectionattr::kMarkContents))
            marked += store.markSection(c, 0, false);
    if (marked == 0) {
        notifier().show(Severity::Info, rewriteString(rewritestr::NothingToRenumber));
        return 0;
    }
    // The table is read once for the whole run.
    std::unique_ptr<CDAOSectionTitlesSet> table = openSectionTitlesTable(databasePath);
    CodenumArray oldCodes(static_cast<std::size_t>(marked));
    CodenumArray newCodes(static_cast<std::size_t>(marked));
    // One checkpoint spans the whole run, so the sections renumbered here form a single step in
    // the history.
    const int position = checkpoints.beginCheckpoint(slot, cmd::RenumberSections, marked);
    ReportLines report;
    const RenumberRun run{store, &checkpoints, views, table.get(), &report};
    int renumbered = 0;
    bool refused = false;
    codenum firstNew = kNoSection;
    for (codenum c = store.findFirstSection(slot, true, filter); !isNoSection(c) && !refused;
         c = store.findNextSection(c, true, filter)) {
        // New versions are appended after the walked ones: they end the walk.
        if (!isNoSection(firstNew) && c >= firstNew)
            break;
        if (store.isSectionUnmarked(c))
            continue;
        codenum fresh = kNoSection;
        const StoreError rc = renumberSectionToMF2004(run, c, fresh);
        if (rc == err::Ok) {
            oldCodes.add(c);
            newCodes.add(fresh);
            ++renumbered;
            // Only the first new version is noted, as it bounds the walk for all the later ones.
            if (isNoSection(firstNew))
                firstNew = fresh;
        } else if (rc == err::LockNotHeld) {
            // A refused lock ends the walk. Any other error skips just this section, and the walk
            // goes on to the next.
            refused = true;
        }
    }
    // Closed with the number stored, not the number marked: five marked with two failures commits
    // 3, and none stored discards the checkpoint. Versions stored before a refusal are kept.
    closeRewriteCheckpoint(checkpoints, slot, position, renumbered);
    if (refused)
        notifier().show(Severity::Warning, "CTamrinPView: " + commandRefusedText("renumber the sections"));
    if (renumbered > 0 && store.autoSaves(slot)) {
        if (const StoreError rc = store.autoSaveSections(joined(newCodes, oldCodes), true, true))
            warnStore("CTamrinPView: Error auto-saving Renumber Sections sections", rc);
    }
    if (renumbered > 0) {
        report.push_back("\n" + rewriteString(rewritestr::RenumberEnd) + "\n");
        report.push_back(formatMessage(rewriteString(rewritestr::SectionsRenumbered), {std::to_string(renumbered)}));
        showReport(report, "Project Renumber to MasterFormat 2004");
        if (views)
            views->refreshViews(true, 0);
    }
    return renumbered;
}

// Converts line by line into a second buffer, so the file stays untouched until the whole text is
// done. problem is set when the conversion stops; a number missing from the table only warns and
// stays in the text.
FileConversion convertNumbersInFile(const std::string& path, bool spaces, CDAOSectionTitlesSet* table)
{
    FileConversion result;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        result.problem = "Severe: File is not accessible!";
        return result;
    }
    // On an error file_size gives the largest value of its type, so a size that cannot be read
    // stops here as well.
    if (std::filesystem::file_size(path, ec) > kMaxConvertedFile) {
        result.problem = "Severe: File is too large to convert!";
        return result;
    }
    std::string text;
    {
        // Binary mode keeps the line ends as they are, so the rewritten file has the same ones.
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            result.problem = "Severe: File cannot be read!";
            return result;
        }
    }
    if (text.empty()) {
        result.problem = "Warning: File is empty!";
        return result;
    }
    if (!table) {
        result.problem = "Severe: The section cross-reference table cannot be opened!";
        return result;
    }
    std::string out;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t lf = text.find('\n', from);
        const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
        // The line's end stays out of the search: a number may end the line.
        std::size_t contentEnd = end;
        // For "09910\r\n" the line is "09910" and lineEnd is "\r\n". A last line without a line
        // feed gets an empty lineEnd, so none is added.
        while (contentEnd > from && (text[contentEnd - 1] == '\n' || text[contentEnd - 1] == '\r'))
            --contentEnd;
        std::string line = text.substr(from, contentEnd - from);
        const std::string lineEnd = text.substr(contentEnd, end - contentEnd);
        from = end;
        ++result.lines;
        // Positions in the search count from 1, those in the string from 0; hence the minus one
        // for at and the plus one for the next start.
        int start = 1;
        for (;;) {
            int stop = 0;
            SectionNumberReference ref;
            if (!findSectionNumberReference(line, nullptr, start, stop, ref))
                break;
            const auto at = static_cast<std::size_t>(ref.position - 1);
            // Form 1 is looked up by its first five characters, the other forms by their full
            // length up to 14.
            const std::string number = ref.formCode == 1 ? line.substr(at, 5) : line.substr(at, std::min(14, ref.length));
            SectionTitleRow row;
            std::size_t next = at + static_cast<std::size_t>(ref.length);
            // Only the numbers of the row are used, so the language passed makes no difference.
            if (seekSectionTitle(*table, false, "MF_1995", number, row)) {
                std::string fresh = row.mf2004;
                if (!spaces)
                    fresh = sixDigits(fresh);
                line.replace(at, number.size(), fresh);
                // The search goes on behind the new number, so it is not converted again. In "See
                // 09910 here" at is 4; a spaced number of eight characters makes next 12 and the
                // next start 13.
                next = at + fresh.size();
                ++result.converted;
            } else {
                notifier().show(Severity::Warning, "Section number '" + number + "' not found.");
            }
            start = static_cast<int>(next) + 1;
            if (next >= line.size())
                break;
        }
        out += line + lineEnd;
    }
    // A file with nothing converted stays as it is, and so does the backup of its original.
    if (result.converted == 0)
        return result;
    // The backup is written first: if that fails the file has not been touched, and if the second
    // write fails the old text is in the backup.
    const std::string backup = std::filesystem::path(path).replace_extension(".bak").string();
    if (writeFileAtomically(backup, text) != 0) {
        result.problem = "Severe: The backup " + backup + " cannot be written!";
        return result;
    }
    if (writeFileAtomically(path, out) != 0) {
        result.problem = "Severe: File cannot be written!";
        return result;
    }
    result.written = true;
    return result;
}

} // namespace tamrin
