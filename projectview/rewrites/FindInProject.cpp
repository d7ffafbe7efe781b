/*
 * Runs one find or replace over a list of section codes and gathers an HTML report, log lines and
 * totals. findTextInProject checks the slot and hands over to a FindRun, whose run method opens
 * the report and checkpoint, calls searchSection for the codes in turn, then closes the
 * checkpoint, saves and picks the result code. searchSection loads a section's records, collects
 * the hits in one pass and, for a replace, edits the records in a second pass and stores the new
 * text. The section's report comes after that second pass, since its marks depend on which hits
 * were replaced.
 */
#include "projectview/rewrites/FindInProject.h"

#include "platform/FixedField.h"
#include "platform/Services.h"
#include "projectview/reports/ReportSections.h"
#include "projectview/reports/ReportStrings.h"
#include "projectview/rewrites/RewriteStrings.h"
#include "projectview/rewrites/SearchedSection.h"
#include "projectview/rewrites/StoreRewrittenSection.h"
#include "sectiontext/export/HTMLExport.h"
#include "sectiontext/export/QuillonExport.h"
#include "sectiontext/meta/CompileMetaDataStrings.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/meta/TextMatch.h"
#include "sectiontext/meta/UpdateMetaDataStrings.h"
#include "store/file/EntryAttributes.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"
#include "store/undo/CommandLock.h"
#include "store/undo/ViewRefresher.h"

#include <algorithm>

namespace tamrin {

namespace {

// The value of a setting that is switched on; logToMessageWindow is tested against 1 instead.
constexpr int kOn = 2;

bool isTitleRecord(int type) { return type == MetaCSCTtl || type == MetaRixTtl; }

// The find text matched against the section's title as the search matches a line.
std::uint32_t titleMark(const FindTextSettings& s, const std::string& title)
{
    const std::string search(fieldText(s.findText));
    TextMatch tm;
    initTextMatch(tm);
    tm.ignoreCase = s.matchCase;
    // Mode 2 needs both match space and a blank in the text; a search for a single word uses mode
    // 1 whatever the setting.
    tm.mode = (s.matchSpace == kOn && search.find(' ') != std::string::npos) ? 2 : 1;
    tm.searchText = search.c_str();
    int start = 1;
    for (;;) {
        int end = 0;
        if (!findTextMatch(title, start, end, tm, false))
            return 0;
        // start has to grow on each turn, even when end does not lie beyond it, or a hit rejected
        // below could be found again without end.
        start = std::max(end, start + 1);
        if (s.wholeWords == kOn && tm.boundary != 0)
            continue;
        if (s.inBrackets == kOn && tm.bracketDepth <= 0)
            continue;
        if (s.aloneInBrackets == kOn && tm.aloneInBrackets != 1)
            continue;
        // The mark holds the position in the low 16 bits, the length from bit 16 and the kind from
        // bit 24: position 5, length 4, kind 1 gives 0x01040005. The kind is at least 1 here, so 0
        // can stand for no match.
        const std::uint32_t kind = tm.boundary != 0 ? 2u : 1u;
        return static_cast<std::uint32_t>(tm.position) | (static_cast<std::uint32_t>(tm.length) << 16) | (kind << 24);
    }
}

// Where a hit stands, as the report labels it.
std::string locationLabel(const TxStrItemInstance& hit, bool french)
{
    std::string label(fieldText(hit.path));
    const std::string note = french ? "R\xC9" "DACTEUR" : "SPEC NOTE";
    // Returns at once, so a note below the header never gets the TABLE line added further down.
    if (label == "SPEC.NOTE.at.header")
        return note + "\nbelow hdr";
    // A path ending in .0 stands for a note: "2.1.0" becomes "2.1" with the note label on a second
    // line.
    if (label.size() >= 2 && label.compare(label.size() - 2, 2, ".0") == 0)
        label.replace(label.size() - 2, 2, "\n" + note);
    if (hit.record && hit.record->type == MetaTable)
        label += "\nTABLE";
    return label;
}

// Packs its fields as titleMark does. Replacement goes before the boundary test: a replaced hit is
// kind 3, or 0 in a title record, and only an unreplaced one is told apart as 2 or 1.
std::uint32_t hitMark(const TxStrItemInstance& hit)
{
    std::uint32_t kind = 1;
    if (hit.replaced)
        kind = hit.record && isTitleRecord(hit.record->type) ? 0 : 3;
    else if (hit.boundaryFlags != 0)
        kind = 2;
    return static_cast<std::uint32_t>(hit.position) | (static_cast<std::uint32_t>(hit.length) << 16) | (kind << 24);
}

struct SectionCounts {
    int occurrences = 0, titles = 0, paragraphs = 0, notes = 0;
};

// The section's part of the report; its counts.
SectionCounts writeSectionReport(HTMLExport& report, const SearchedSection& section, const CListTxStrElement& hits,
                                 const FindTextSettings& s)
{
    SectionCounts counts;
    // Pointers are sorted, not the elements, so hits keeps its own order; it must not change while
    // items is in use.
    std::vector<const TxStrElem*> items;
    hits.forEach([&](const TxStrElem& e) { items.push_back(&e); });
    std::sort(items.begin(), items.end(),
              [](const TxStrElem* a, const TxStrElem* b) { return a->textView() < b->textView(); });
    const std::string findText(fieldText(s.findText));
    if (items.empty()) {
        // A section without hits leaves no trace in the report unless every section is to be
        // listed.
        if (s.listEverySection == kOn) {
            report.reportSectionHeading(section.number, section.title, 0);
            report.reportNoOccurrences(&findText);
            report.reportBlankLines(1);
        }
        return counts;
    }
    const std::uint32_t mark = (s.kindMask & 1) ? titleMark(s, section.title) : 0;
    report.reportSectionHeading(section.number, section.title, mark);
    std::vector<const TxStrItemInstance*> group;
    std::vector<std::uint32_t> marks; // both kept for their room, group after group
    for (std::size_t k = 0; k < items.size(); ++k) {
        const TxStrElem& item = *items[k];
        report.reportOccurrenceCount(0, item.occurrenceCount,
                                     s.caseFormsApart == kOn ? std::string(item.textView()) : findText, "");
        counts.occurrences += item.occurrenceCount;
        counts.titles += item.titleHits;
        counts.paragraphs += item.paragraphHits;
        counts.notes += item.noteHits;
        // Occurrences grouped by the line they stand in.
        auto flush = [&] {
            // An item without occurrences reaches the final flush with an empty group, and
            // group.front() below needs at least one hit.
            if (group.empty())
                return;
            marks.clear();
            for (const TxStrItemInstance* h : group)
                marks.push_back(hitMark(*h));
            const std::string_view line = s.showLineText == kOn && group.front()->record ? std::string_view(group.front()->record->text) : std::string_view();
            report.reportOccurrence(locationLabel(*group.front(), section.french), line, "", marks, false);
            group.clear();
        };
        if (item.occurrences())
            for (SRTItemInstance* o : *item.occurrences()) {
                const auto* hit = static_cast<const TxStrItemInstance*>(o);
                // Only neighbouring occurrences share an entry: hits in records A, A, B give one
                // entry with two marks and one with a single mark. A return to A later would start
                // a third.
                if (!group.empty() && group.front()->record != hit->record) {
                    flush();
                    report.reportGreySeparator();
                }
                group.push_back(hit);
            }
        // The loop flushes only on a change of record, so the last group is still waiting here.
        flush();
        if (k + 1 < items.size())
            report.reportSeparator();
    }
    report.reportBlankLines(1);
    return counts;
}

// The log's option line: "Find text '...', match case, ...:".
std::string optionLine(const FindTextSettings& s)
{
    std::string line = "Find text '" + std::string(fieldText(s.findText)) + "'";
    if (s.matchCase == kOn)
        line += ", match case";
    if (s.wholeWords == kOn)
        line += ", whole words";
    if (s.matchSpace == kOn)
        line += ", match space";
    // Alone in brackets is named only together with in brackets; set by itself it leaves the line
    // unchanged.
    if (s.inBrackets == kOn)
        line += s.aloneInBrackets == kOn ? ", alone in brackets" : ", in brackets";
    return line + ":\r\n";
}

// The state of a single run. Context and settings are held by reference and must outlive it;
// totals, counters and code arrays are not reset, so an object serves one call of run.
class FindRun {
public:
    FindRun(const FindRunContext& c, int slot, const FindTextSettings& s, int language, bool forced)
        : c_(c), slot_(slot), s_(s), language_(language), forced_(forced), report_(HTMLExport::kFindReport)
    {
        // The window is opened only if the log is asked for. When it cannot be opened log_ stays
        // null, and the run goes on without a log.
        if (s_.logToMessageWindow == 1 && c_.log && c_.log->open())
            log_ = c_.log;
    }

    FindRunResult run(const CodenumArray& codes, int count);

private:
    StoreError searchSection(codenum code);
    void autoSaveStored();
    void logLine(std::string_view text, bool bold = false)
    {
        if (log_)
            log_->write(text, bold, false);
    }

    const FindRunContext& c_;
    int slot_;
    const FindTextSettings& s_;
    int language_;
    bool forced_;
    HTMLExport report_;
    FindRunLog* log_ = nullptr;
    FindRunResult result_;
    int searched_ = 0;
    SectionCounts totals_;
    // Filled in step with result_.sectionsStored: entry k of each belongs to the same stored
    // section, its code before and after the replace.
    CodenumArray oldCodes_, newCodes_;
    // A find's record list, kept from section to section.
    std::unique_ptr<MyMetaList> keptList_ = std::make_unique<MyMetaList>();
};

FindRunResult FindRun::run(const CodenumArray& codes, int count)
{
    RixPIO& store = c_.store;
    const std::string title(fieldText(store.slot(slot_).header->name));
    report_.beginDocument();
    report_.reportBanner("FIND TEXT in Project " + title, "");
    if (log_) {
        log_->write({}, false, false);
        if (log_->lineCount() > 1)
            log_->newLine();
        log_->write("FIND TEXT IN PROJECT '" + title + "'\r\n", true, true);
        log_->write(optionLine(s_), true, false);
        log_->bringToFront();
    }
    const bool replace = s_.replace != 0;
    // Keeps the loop inside codes: a count of 10 with 4 codes gives 4, a negative count gives 0.
    const int n = std::max(0, std::min(count, static_cast<int>(codes.size())));
    oldCodes_ = CodenumArray(static_cast<std::size_t>(n));
    newCodes_ = CodenumArray(static_cast<std::size_t>(n));
    // A find opens no checkpoint and carries -1 into the closing call below.
    const int position = replace && c_.checkpoints ? c_.checkpoints->beginCheckpoint(slot_, cmd::ReplaceText, n) : -1;
    StoreError rc = err::Ok;
    // An unreadable header costs only its own section; any other error ends the loop. The code of
    // a section is taken from the low 16 bits of its entry.
    for (int k = 0; k < n && (rc == err::Ok || rc == kHeaderUnreadable); ++k)
        rc = searchSection(static_cast<codenum>(codes[static_cast<std::size_t>(k)] & 0xFFFF));
    if (rc == kHeaderUnreadable)
        rc = err::Ok;
    // Only what was stored is undone; a run that stored nothing leaves the history as it was.
    if (c_.checkpoints)
        closeRewriteCheckpoint(*c_.checkpoints, slot_, position, result_.sectionsStored);
    // Reached after an error too, so sections stored before the run broke off are still saved. A
    // failed save only warns and does not change the result.
    if (result_.sectionsStored > 0 && store.autoSaves(slot_))
        autoSaveStored();
    report_.endDocument();
    if (log_) {
        if (totals_.occurrences > 0) {
            logLine("End of report, " + std::to_string(totals_.occurrences) + " occurrences.\r\n", true);
            logLine("(" + std::to_string(totals_.titles) + " in titles, " + std::to_string(totals_.paragraphs) +
                        " in paragraphs, " + std::to_string(totals_.notes) + " in specnotes)\r\n",
                    true);
        } else {
            logLine("End of report, no occurrences.\r\n", true);
        }
    }
    // Nothing searched is tested first, since such a run has no hits either. It arises when the
    // list is empty, or holds only Lists of Contents and sections with unreadable headers. Neither
    // message appears after an error.
    if (rc == err::Ok && searched_ == 0) {
        notifier().show(Severity::Info, reportString(reportstr::NothingToReport));
        rc = kNothingSearched;
    } else if (rc == err::Ok && result_.sectionsWithHits == 0) {
        notifier().show(Severity::Info, rewriteString(rewritestr::TextNotFound));
        rc = kNothingFound;
    }
    result_.result = rc;
    // Takes the lines out of report_, so it has to follow endDocument, and nothing may be written
    // to the report afterwards.
    if (result_.showReport() && report_.output)
        result_.report = std::move(report_.output->lines);
    return result_;
}

// All the run's changes go to the file in one commit: a crash leaves either
// the file as it was before the run or with every replaced section saved.
void FindRun::autoSaveStored()
{
    const auto stored = static_cast<std::size_t>(result_.sectionsStored);
    // Two codes for each stored section: 3 stored sections give 6 entries.
    CodenumArray touched(2 * stored);
    for (std::size_t k = 0; k < stored; ++k) {
        touched.add(oldCodes_[k]);
        touched.add(newCodes_[k]);
    }
    if (const StoreError saved = c_.store.autoSaveSections(touched, true, true))
        notifier().show(Severity::Warning,
                        "findTextInProject: Error auto-saving Section changes, rc=" + std::to_string(saved) + ".");
}

StoreError FindRun::searchSection(codenum code)
{
    RixPIO& store = c_.store;
    // Leaves before searched_ is raised, so a List of Contents does not count as a searched
    // section.
    if (store.getSectionRecord(code).entry.attributeMask & sectionattr::kMarkContents)
        return err::Ok;
    const bool replace = s_.replace != 0;
    std::string logged;
    if (log_) {
        logged = "Section " + store.getSectionNumberText(code) + "...";
        // When every section is listed, its name is shown before the search starts and logged is
        // emptied. Otherwise the name is held back until hits are known, so sections without any
        // stay out of the log.
        if (s_.listEverySection == kOn) {
            logLine(logged);
            log_->repaint();
            logged.clear();
        }
    }
    SearchedSection section;
    // A section that cannot hold the text needs no record list, unless its
    // heading is to be listed anyway.
    const bool needList = s_.listEverySection == kOn || replace;
    // A find lends keptList_ and takes the list back at the end; a replace gets none, so its
    // edited records are not reused for another section. On an error the section is not counted as
    // searched.
    if (const StoreError rc = openSearchedSection(store, code, loaderLanguage(language_), forced_, replace, section,
                                                  needList ? nullptr : &s_, replace ? nullptr : &keptList_))
        return rc;
    ++searched_;
    // Declared after section, so it is destroyed first, while the records its occurrences point to
    // still exist.
    CListTxStrElement hits;
    if (section.list) {
        CompileMetaDataStrings pass(*section.list, &hits, nullptr, s_);
        pass.fileOnRecords = replace; // only a replace reads the hits from the records
        pass.exportToList(0, 1);
    }
    StoreError rc = err::Ok;
    if (replace) {
        // The replacement must be on the hits before the update pass runs, which finds them
        // through the records.
        for (std::size_t k = 0; k < hits.size(); ++k)
            hits.at(k)->replacementText = fieldText(s_.replaceText);
        // Stays empty when there are no hits or the writer fails; both cases then end in
        // resetSection below instead of a new version.
        std::string rewritten;
        if (!hits.empty() && section.list) {
            UpdateMetaDataStrings pass(*section.list, s_);
            pass.exportToList(0, 1);
            const LineFormatWrite written = writeSectionText(section.text, *section.list, {}, section.french ? 1 : 0);
            if (written.ok)
                rewritten = written.text;
            else // left unchanged: the run goes on with the next section
                notifier().show(Severity::Warning, "findTextInProject: Section " + section.number +
                                                       " is left unchanged: " + written.error);
        }
        (void)writeSectionReport(report_, section, hits, s_);
        // Text that comes out identical, as when a word is replaced by itself, is not stored
        // either.
        if (rc == err::Ok && !rewritten.empty() && rewritten != section.text) {
            codenum fresh = kNoSection;
            rc = storeRewrittenSection(store, c_.checkpoints, code, fresh, std::move(rewritten), cmd::ReplaceText,
                                       sectionattr::kMarkReplaced);
            if (rc == err::Ok) {
                // Both codes and the counter must move together, as autoSaveStored reads as many
                // pairs as the counter says.
                oldCodes_.add(code);
                newCodes_.add(fresh);
                ++result_.sectionsStored;
                if (c_.views)
                    c_.views->refreshViews(true, 0);
            } else if (rc == err::LockNotHeld) {
                notifier().show(Severity::Warning, "findTextInProject: " + commandRefusedText("replace the text"));
            }
        } else if (rc == err::Ok) {
            (void)store.resetSection(code); // nothing changed: no new version
        }
    }
    SectionCounts counts;
    if (!replace)
        counts = writeSectionReport(report_, section, hits, s_);
    else
        hits.forEach([&](const TxStrElem& e) {
            counts.occurrences += e.occurrenceCount;
            counts.titles += e.titleHits;
            counts.paragraphs += e.paragraphHits;
            counts.notes += e.noteHits;
        });
    // Counts sections where the text was found, even if a replace left them unchanged, so such a
    // run does not end as kNothingFound.
    if (!hits.empty())
        ++result_.sectionsWithHits;
    if (log_) {
        std::string line;
        // An empty logged means the name is already in the window and the line only completes it,
        // as in "Section X..." followed by " 3 occurrences."
        if (counts.occurrences > 0)
            line = logged.empty() ? " " + std::to_string(counts.occurrences) + " occurrences.\r\n"
                                  : logged + " " + std::to_string(counts.occurrences) + " occurrences.\r\n";
        else if (s_.listEverySection == kOn)
            line = " done.\r\n";
        if (!line.empty())
            logLine(line);
    }
    totals_.occurrences += counts.occurrences;
    totals_.titles += counts.titles;
    totals_.paragraphs += counts.paragraphs;
    totals_.notes += counts.notes;
    // The records serve the next section (this one's hits let go of them first).
    if (!replace && section.list)
        keptList_ = std::move(section.list);
    return rc;
}

} // namespace

FindRunResult findTextInProject(const FindRunContext& context, int slot, const CodenumArray& codes, int count,
                                const FindTextSettings& settings, int language, bool forcedScope)
{
    // Tested before FindRun is built, because its constructor may open the message window and run
    // reads the slot's header. This return shows no message.
    if (!context.store.isSlotInUse(slot))
        return {kNothingSearched, 0, 0, {}};
    FindRun run(context, slot, settings, language, forcedScope);
    return run.run(codes, count);
}

} // namespace tamrin
