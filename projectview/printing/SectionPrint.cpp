/*
 * Runs a print job from dialog to summary: the form decides which sections are collected, their
 * codes are read back from the store's marks and split into batches, and each batch reaches the
 * editor through an EditRequest attached to a section. In mode 2 that is the section itself;
 * otherwise the texts are joined in one file and a temporary section carries its path. When
 * contents are wanted, a counting pass goes through the same print-all path first, because the
 * List of Contents needs the page counts it brings back. The store holds the marks, page counts
 * and requests these steps share, so their order matters.
 */
#include "projectview/printing/SectionPrint.h"

#include "platform/CodePage1252.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/editing/EditSession.h"
#include "projectview/editing/EditStrings.h"
#include "projectview/editing/SectionEditOps.h"
#include "projectview/editing/SectionEditRules.h"
#include "projectview/operations/SectionSets.h"
#include "projectview/printing/PrintAllFile.h"
#include "projectview/printing/PrintBatches.h"
#include "projectview/operations/CommandScopes.h"
#include "projectview/reports/ListOfContents.h"
#include "sectiontext/export/SectionExportOptions.h"
#include "sectiontext/util/FileUtils.h"
#include "store/file/EntryAttributes.h"
#include "store/project/GroupRuntimeTable.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"
#include "store/undo/ChkPoint.h"
#include "store/undo/CommandLock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace tamrin {
namespace {

constexpr int kExternalSource = 5;
constexpr std::uint8_t kTemporaryLevel = 12;
// Collect filters of the dialog's check boxes: external entries printed with
// their own application, and external entries that keep their page count.
constexpr int kPrintedExternals = 32;
constexpr int kCountedExternals = 8;

bool french() { return interfaceLanguage() == French; }

// The literals are UTF-8, while notifier texts and batch names are kept in ANSI, hence the
// conversion.
std::string text(const char* english, const char* frenchText) { return utf8ToAnsi(french() ? frenchText : english); }

} // namespace

SectionPrint::SectionPrint(RixPIO& store, SYSIO& settings, ChkPoint& checkpoints, SectionEditOps& editing,
                           EditSessions& sessions)
    : store_(store), settings_(settings), checkpoints_(checkpoints), editing_(editing), sessions_(sessions)
{
}

// The width-adjust setting counts only when the expanded format is on: 1 is not expanded, 2
// expanded, 3 expanded with adjusted width.
int SectionPrint::numberFormat() const
{
    const auto& s = settings_.settings;
    if (!s.HeaderSectionNumberFormatExpanded)
        return 1;
    return s.HeaderSectionNumberWidthAdjust ? 3 : 2;
}

// An invalid code answers false before its record is read.
bool SectionPrint::isExternal(codenum code)
{
    return store_.isValidCode(code) && store_.getSectionRecord(code).entry.sourceType == kExternalSource;
}

// Runs a nested event loop, so other events of the program are handled while the caller waits and
// the store may have changed on return. The condition is polled every 20 ms, and the final done()
// lets a result that arrives right at the limit still count.
bool SectionPrint::waitUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= limitMs)
            loop.quit();
    });
    // Without this test a condition that already holds would wait for the first tick.
    if (done())
        return true;
    tick.start();
    loop.exec();
    return done();
}

int SectionPrint::printSectionRange(int slot, int language, const std::vector<codenum>& rows)
{
    if (!store_.isSlotInUse(slot))
        return 0;
    const auto& s = settings_.settings;
    PrintRangeData data;
    data.form.withOptions = true;
    data.form.language = language;
    data.form.choice = kPlainScope; // every section unless the writer narrows it
    // The project header counts languages from 0 (1 is French), unlike the language parameter,
    // where 1 is English and 2 French.
    data.projectLanguage = store_.slot(slot).header->language == 1 ? 1 : 0;
    data.filter = s.DefaultFiltertoPrivatePublic;
    data.separatorPages = s.PrintAllSeparatorPages != 0;
    data.floatingFooter = s.PrintFloatingFooter != 0;
    EditRequest request;
    // A missing dialog callback ends the run just as Cancel does, with nothing collected.
    if (!ask_ || !ask_(data, request))
        return 0;
    const PrintRangeForm& form = data.form;

    // The division form prints from the caller's rows instead of by language, so collecting runs
    // over both languages and is limited to the valid rows listed below.
    const bool division = language == 4;
    const int collectLanguage = division ? kBothLanguages : language;
    std::vector<codenum> listed;
    for (codenum code : rows)
        if (store_.isValidCode(code) && (form.choice != kEditedScope ||
                                         store_.getSectionRecord(code).entry.level == sectionattr::kLevelEdited))
            listed.push_back(code);
    // Contents takes precedence over externals: with both set, the externals that keep a page
    // count are collected, since the list can show their pages.
    const int external = form.contents ? kCountedExternals : form.externals ? kPrintedExternals : 0;
    const int count =
        collectSections(store_, slot, 0, form.choice, 0, external, division ? &listed : nullptr, collectLanguage);
    if (count < 1) {
        notifier().show(Severity::Warning, editString(editstr::NothingToPrint));
        return 0;
    }
    // The collected sections come back through the store's marks and are sorted before they are
    // split into batches.
    CodenumArray marked;
    store_.collectMarkedSections(slot, marked, nullptr);
    marked.sort();
    std::vector<std::uint32_t> items;
    for (std::size_t i = 0; i < marked.size(); ++i)
        items.push_back(marked[i]);

    request.alignPartNames = 0;
    request.alignArticleTitles = s.DefaultPrintAlignCSCArticleTitles;
    request.suppressRepaginate = 0;
    int sent = 0;
    std::vector<std::string> failed;
    for (const PrintBatch& batch : makePrintBatches(items, form.mode)) {
        // A copy, because the contents pass may insert a section and mode 2 erases external ones.
        std::vector<codenum> codes = batch.codes;
        const std::string name = batch.name.empty() ? text("all sections", "toutes les sections") : batch.name;
        EditRequest r = request;
        // A named batch also writes a PDF under its name. The unnamed batch gets "all sections"
        // merely as its label in the summary.
        if (!batch.name.empty()) {
            r.writePdf = 1;
            r.setPdfName(batch.name);
        }
        // This pass changes codes, so it has to run before the batch is filtered and printed. If
        // it fails the loop ends: earlier batches stay counted as sent, and later ones are not
        // tried.
        if (form.contents && form.choice != kStructuredScope && !printWithListOfContents(slot, codes, r, collectLanguage)) {
            notifier().show(Severity::Warning,
                            text("The editor did not report the page counts in time: the List of Contents could not "
                                 "be built and printing stopped.",
                                 "L'éditeur n'a pas donné le nombre de pages à temps : la table des matières n'a pas "
                                 "pu être faite et l'impression s'est arrêtée."));
            failed.push_back(name);
            break;
        }
        // A batch of nothing but external sections yields an empty print-all file, and that must
        // not be reported as a failure.
        const bool printable = std::any_of(codes.begin(), codes.end(), [&](codenum c) { return !isExternal(c); });
        if (form.mode == 2) {
            // External entries print one by one only when asked and marked for it.
            std::erase_if(codes, [&](codenum c) {
                return isExternal(c) &&
                       !(form.externals && (store_.getSectionRecord(c).entry.attributeMask & sectionattr::kExtOutsideFile));
            });
            // A partly printed batch counts on both sides: with 4 of 5 sections reached, sent
            // grows by 4 and the batch is still named as failed.
            const int reached = printSectionsOneByOne(codes, r);
            sent += reached;
            if (reached < static_cast<int>(codes.size()))
                failed.push_back(name);
        } else {
            const PrintAllOutcome outcome = buildPrintAllSection(slot, codes, r);
            if (outcome.handed)
                sent += static_cast<int>(outcome.series.size());
            else if (printable)
                failed.push_back(name);
        }
    }
    // Cleared after the whole run, so the longer first pause in printSectionsOneByOne no longer
    // applies to later runs.
    SectionEditOps::firstPrint() = false;
    notifier().show(failed.empty() ? Severity::Info : Severity::Warning, printRunSummary(sent, failed));
    return sent;
}

// Gives each valid code a request of its own and opens it in Print mode. Invalid codes are skipped
// without being counted, so the answer can be smaller than codes.size() even when no editor call
// failed.
int SectionPrint::printSectionsOneByOne(const std::vector<codenum>& codes, const EditRequest& request)
{
    int reached = 0;
    bool first = true;
    for (codenum code : codes) {
        if (!store_.isValidCode(code))
            continue;
        auto r = std::make_shared<EditRequest>(request);
        r->alignPartNames = 0;
        r->alignArticleTitles = settings_.settings.DefaultPrintAlignCSCArticleTitles;
        r->suppressRepaginate = 0;
        r->noFilter = store_.getSectionRecord(code).entry.isMasterDerived() ? 1 : 0;
        // Raises the pause for the first section but never shortens it: a request of 0 becomes 3
        // on the first print and 1 afterwards, while a request of 5 stays 5.
        if (first)
            r->pauseSeconds = std::max(r->pauseSeconds, SectionEditOps::firstPrint() ? 3 : 1);
        first = false;
        // The request has to be in the store before editSection runs, as that call receives only
        // the code.
        store_.setEditRequest(code, r);
        if (editing_.editSection(code, RunMode::Print, 2) == 1)
            ++reached;
    }
    return reached;
}

// Works in a fixed order: collect the texts, write the file, add the temporary section under a
// checkpoint and the command lock, attach the request, then start the editor. A failure at any of
// these steps returns an outcome with handed false.
PrintAllOutcome SectionPrint::buildPrintAllSection(int slot, const std::vector<codenum>& codes,
                                                   const EditRequest& request)
{
    PrintAllOutcome outcome;
    SectionExportOptions options;
    options.setDefaults();
    options.language = store_.slot(slot).header->language == 1 ? 1 : 0;
    options.filter = settings_.settings.DefaultFiltertoPrivatePublic;
    options.numberFormat = numberFormat();
    const PrintAllFile file = collectPrintAllFile(store_, codes, options);
    if (file.empty())
        return outcome;
    const std::string path = file.writeTemporary();
    if (path.empty())
        return outcome;

    SectionEntry entry;
    entry.kind = kSeriesEntryKind;
    entry.sourceType = 0;
    entry.level = kTemporaryLevel;
    codenum temporary = kNoSection;
    // The checkpoint opens before the lock is taken and is closed on both success and failure,
    // with 1 or 0 telling which; a negative position means there is nothing to commit.
    const int position = checkpoints_.beginCheckpoint(slot, cmd::AddTmpSection, 1);
    const StoreError rc = underCommandLock(slot, cmd::AddTmpSection, CommandLockKind::Sections,
                                           [&] { return store_.addSection(slot, entry, {}, temporary); });
    if (position >= 0)
        checkpoints_.commitCheckpoint(slot, position, rc == err::Ok ? 1 : 0);
    if (rc != err::Ok) {
        // Only a refused lock is explained here; for other errors the caller sees just the outcome
        // that was not handed on.
        if (rc == err::LockNotHeld)
            notifier().show(Severity::Warning, "RixPView: " + commandRefusedText("print the sections"));
        removeFile(path);
        return outcome;
    }
    auto r = std::make_shared<EditRequest>(request);
    r->alignPartNames = 0;
    r->alignArticleTitles = settings_.settings.DefaultPrintAlignCSCArticleTitles;
    r->suppressRepaginate = 0;
    // Series codes and path must describe the same file: they list the sections actually written,
    // which can be fewer than codes.
    r->seriesCodes = file.seriesCodes();
    r->seriesPath = path;
    store_.setEditRequest(temporary, r);
    outcome.section = temporary;
    outcome.series = file.seriesCodes();
    outcome.handed = editing_.editSection(temporary, RunMode::PrintAll, 2) == 1;
    // A file no session took would stay behind until the program ends.
    if (!outcome.handed)
        removeFile(path);
    return outcome;
}

bool SectionPrint::printWithListOfContents(int slot, std::vector<codenum>& codes, const EditRequest& request,
                                           int language)
{
    const auto old = std::find_if(codes.begin(), codes.end(), [&](codenum c) {
        return store_.isValidCode(c) && (store_.getSectionRecord(c).entry.attributeMask & sectionattr::kMarkContents);
    });
    // Remembers the place of a List of Contents already in the batch, or -1 when there is none.
    const std::ptrdiff_t oldAt = old == codes.end() ? -1 : old - codes.begin();
    // Must come before the counting batch is handed over, because the wait below takes every known
    // count as a fresh one.
    store_.resetPageCounts(slot);
    EditRequest counting = request;
    // The counting request asks for page 999 alone, without a PDF, and has the page count sent
    // back. It is a copy, so the caller's page range is still intact for the real print.
    counting.fromPage = 999;
    counting.toPage = 999;
    counting.sendBackPageCount = 1;
    counting.writePdf = 0;
    const PrintAllOutcome outcome = buildPrintAllSection(slot, codes, counting);
    // When nothing was handed over, as with a batch of external sections, there is nothing to wait
    // for and the list is built from the counts the store has.
    if (outcome.handed) {
        // The List of Contents leaves out sections whose count is unknown:
        // wait until every count is in, or the editor has ended its session.
        auto counted = [&] {
            return std::all_of(outcome.series.begin(), outcome.series.end(), [&](std::uint16_t c) {
                return !store_.isValidCode(c) || store_.getPageCount(c) != GroupRuntimeTable::kUnknownPages;
            });
        };
        // An ended session also stops the wait, even if counts are missing; the pass fails only
        // when the time limit runs out first.
        if (!waitUntil([&] { return counted() || !sessions_.find(outcome.section); }, pageCountLimitMs_))
            return false;
    }
    LocRequest loc;
    loc.slot = slot;
    loc.language = language;
    loc.forPrinting = true;
    loc.numberForm = numberForm_;
    const codenum contents = buildListOfContents(store_, checkpoints_, loc, titles_, views_);
    // Having no list to add is not a failure: the batch prints without one.
    if (isNoSection(contents))
        return true;
    // With codes A, L, B and L the old list, the result is A, new, B; without an old list the new
    // one goes to the front.
    if (oldAt >= 0)
        codes[static_cast<std::size_t>(oldAt)] = contents;
    else
        codes.insert(codes.begin(), contents);
    return true;
}

PrintAllFile collectPrintAllFile(RixPIO& store, const std::vector<codenum>& codes, const SectionExportOptions& options)
{
    PrintAllFile file;
    for (codenum code : codes) {
        if (!store.isValidCode(code))
            continue;
        const SectionEntry& entry = store.getSectionRecord(code).entry;
        if (entry.sourceType == kExternalSource) {
            // The editor never sees this section, so its stored count is handed over here for the
            // List of Contents to find.
            if (entry.attributeMask & sectionattr::kExtCountPages)
                store.setPageCount(code, entry.legacyByte);
            continue;
        }
        // A section that cannot be opened (one open in an editor) is left out.
        if (store.openSectionAsLineText(code, &options) != err::Ok)
            continue;
        // Item numbers in a code start at 1, the array of open sections at 0.
        const OpenSection& open = store.runtime(code).open[static_cast<std::size_t>(codeItem(code) - 1)];
        if (open.text && !open.textIsWorkingFile)
            file.add(code, *open.text);
        (void)store.resetSection(code); // only the copy in the file is needed
    }
    return file;
}

// With failed batches "03" and "05" the count is followed by " Not printed: 03, 05."; without
// failures it stands alone.
std::string printRunSummary(int sent, const std::vector<std::string>& failedBatches)
{
    std::string summary = formatMessage(editString(editstr::PrintedCount), {std::to_string(sent)});
    if (failedBatches.empty())
        return summary;
    std::string names;
    for (const std::string& name : failedBatches)
        names += (names.empty() ? "" : ", ") + name;
    return summary + text(" Not printed: ", " Non imprimé : ") + names + ".";
}

} // namespace tamrin
