#pragma once
// The parse driver: walks the top-level elements of a master (front and back
// matter, divisions, sections, mini-masters and mini-specifications), builds
// each one's tree, fills the parser's header fields and lays out the content
// of every selected section through the run's callback.
#include "master/driver/ArticleReplacement.h"
#include "master/layout/LineFormatWriter.h"
#include "master/layout/OutputCallback.h"
#include "master/tree/SectionReferenceUpdate.h"
#include "master/tree/SectCon.h"
#include "master/parser/SectionHeaderFields.h"
#include "master/parser/TagChart.h"
#include "master/tree/SgmlWriter.h"
#include "master/driver/TraceFiles.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class SGMLParser;
class TagTop;
template <class T>
class HandOverQueue;

// What a conversion read, and what it could not keep. Each shortfall is also
// written to the parser's log as a warning.
struct ProcessReport {
    int sectionBodies = 0;      // section contents read
    int matter = 0;             // front and back matter read
    std::size_t droppedText = 0; // bytes of text the tag reader could not hold
    std::string unitLeftOpen;   // the input ends inside this section (its number)
    // Nothing in the input could be laid out: empty, not SGML, or cut before any content.
    bool convertedNothing() const { return sectionBodies == 0 && matter == 0; }
    bool complete() const { return !convertedNothing() && droppedText == 0 && unitLeftOpen.empty(); }
};

struct SectionSelection {
    int kind = 0; // 0 one number, 1 a range
    std::string first, second;
};

struct ParseRun {
    int language = 0;
    bool trace = false;        // dump the trees into the trace files
    bool titleOption = false;  // title-block date: the update issue's end date
    int layoutOption = 1;      // number style of the title block
    OutputCallback callback;
    TraceFiles* traces = nullptr; // null: no trace file is ever written
    bool layoutMatter = true;  // lay out front and back matter when output is selected
    // Optional outputs of the caller; null: none.
    std::vector<std::string>* standardsKeys = nullptr; // each section's standards keys, sorted
    SectionReferenceUpdate* summaryCollector = nullptr; // per-section reference summaries and renumbering
    std::vector<std::string>* listFile = nullptr;       // one line per section: number, date, title
    // The article-title sets: each section's articles are recorded there and,
    // with the parser's article-replacement option, replaced from them.
    ArticleTitleLookup* articleSets = nullptr;
    // SGML writing (when the callback answers yes to 'u'): sections go to
    // this writer; the capitals state is the SGML option (null: titles as read).
    SgmlWriter* sgml = nullptr;
    TitleCapitals* sgmlCapitals = nullptr;
    // Every tree dump is also appended here, after a line naming its trace file; null: none.
    std::string* dumps = nullptr;
    // Called after each unit the run reads (front or back matter, division,
    // section head or content, mini-specification); empty: none.
    std::function<void()> unitDone;
    // Each section's standards and references are added to the parser's
    // summaries (what the viewer's filter shows). Off: none are kept, so a
    // long master's run does not hold what every section cites.
    bool keepSummaries = true;
    // Read each unit's tree on a thread of its own, a few units ahead of its
    // layout on the calling thread (see ConversionThreads). Only for a run
    // that lays out line text and nothing else (no traces, dumps, SGML,
    // summaries, run log or filter): the callback, the run's unitDone and the
    // log's sink are then called on the calling thread alone, in the same
    // order as in a run on one thread.
    bool inStages = false;
};

class ParseDriver {
public:
    explicit ParseDriver(SGMLParser& parser);

    void addSelection(SectionSelection s) { selections_.push_back(std::move(s)); }
    void clearSelections() { selections_.clear(); }
    // The line-format writer whose pending state each run starts from clear.
    void setWriter(LineFormatWriter* writer) { writer_ = writer; }
    bool isSelectedSection(std::string_view number) const;

    // Runs over the parser's started input to its end.
    void processDocument(const ParseRun& run);

    const SectionStatisticsArea& statistics() const { return statistics_; }
    int divisionCount() const { return divisions_; }
    int sectionCount() const { return sections_; }
    int miniSpecCount() const { return miniSpecs_; }
    // What the last run read and could not keep; its shortfalls were also
    // written to the parser's log as warnings when the run ended.
    const ProcessReport& report() const { return report_; }
    // The word-processor trace of the last section put out in that mode.
    const std::string& wordTrace() const { return wordTrace_; }
    // The chart of the tags of the last traced run.
    const TagChart& tagChart() const { return chart_; }

private:
    struct StagedUnit;
    // What a section body's layout needs of the section head read before it.
    struct BodyNames {
        std::string number;     // without blanks or dots
        std::string listNumber; // without blanks
        std::string title;      // in the run's language, without leading blanks
        bool miniSpec = false;
    };
    void processOnOneThread(const ParseRun& run);
    void processInStages(const ParseRun& run);
    // Reads units up to the input's end, handing each to the queue (in a
    // unit from spare, where one came back).
    void readUnits(const ParseRun& run, HandOverQueue<std::unique_ptr<StagedUnit>>& queue,
                   HandOverQueue<std::unique_ptr<StagedUnit>>& spare, std::unique_ptr<StagedUnit>& filling);
    // A division, section head or mini-master/specification: read and
    // noted, nothing to lay out.
    void readHead(const ParseRun& run, int n);
    void layOutUnit(const ParseRun& run, StagedUnit& unit, bool& firstStart);
    void endTag(const ParseRun& run, int n);
    std::unique_ptr<TagTop> readMatter(int n);
    void layOutMatter(const ParseRun& run, int n, TagTop& top);
    // The body is built in place: a section's is too large for the node pool,
    // and the general allocator's work for it every section is felt.
    void readSectionBody(const ParseRun& run, BodyNames& names, std::optional<SectCon>& body);
    void finishSectionBody(const ParseRun& run, SectCon& body, const BodyNames& names);
    void processSection(int n, const ParseRun& run);
    void processMiniSpec(int n, const ParseRun& run);
    // Returns 1 when the title block's date is that of an issue from
    // 2010-06-30 on (title option only), else 0.
    int layOutSectionBody(const ParseRun& run, SectCon& body, const BodyNames& names);
    void collectReferenceSummaries(const ParseRun& run, const std::string& number, const SectCon& body);
    void putOutSection(const ParseRun& run, SectCon& body, const BodyNames& names, const std::string& date);
    void writeListLine(const ParseRun& run, const BodyNames& names) const;
    void copyInputSection(const ParseRun& run, const BodyNames& names) const;
    void processDivision(int n, const ParseRun& run);
    void dump(const ParseRun& run, std::string_view file, const Tag& root);

    SGMLParser& parser_;
    LineFormatWriter* writer_ = nullptr;
    std::vector<SectionSelection> selections_;
    SectionStatisticsArea statistics_;
    int divisions_ = 0, sections_ = 0, miniSpecs_ = 0;
    std::string openUnit_; // number (or ID) of the section being read, until its end tag
    ProcessReport report_;
    void finishReport(std::size_t droppedBefore);
    bool miniSpec_ = false;
    int currentElement_ = 0;
    std::string number_, id_, englishTitle_, frenchTitle_;
    std::string wordTrace_;
    std::string approval_; // of the last section body
    ReplacedRows replacedRows_; // article-title rows used in this run
    TagChart chart_;
};

// How a conversion uses threads.
enum class ConversionThreads {
    One,  // the plain run: reading and layout on the calling thread
    Two,  // each unit's tree read on a thread of its own while the calling thread lays out the one before
    Auto, // Two where it pays: more than one processor to run on and an input of kStagedLeast bytes or more
};
inline constexpr std::size_t kStagedLeast = 256 * 1024;

// What the store and the section viewer ask of a conversion.
struct ProcessRequest {
    int language = 0;
    bool wordMode = false;     // the word-processor trace instead of line text
    bool titleOption = false;
    int layoutOption = 1;
    std::string* output = nullptr;            // line text (grows as needed); null: none
    ParserRunOptions* runOptions = nullptr;   // private/public filter in, skip counts out
    SectionStatisticsArea* statistics = nullptr; // the last section's statistics out
    bool showWordTrace = true; // word mode: show the trace in the text window
    std::string* wordTrace = nullptr;         // word mode: the trace text out
    // The dump of every element tree read (front and back matter, divisions,
    // section heads and contents, mini-specifications), appended; null: none.
    std::string* treeDump = nullptr;
    ProcessReport* report = nullptr;          // what the run could not keep; null: not wanted
    // Line text written as produced: with output set, what the run has laid
    // out is handed here in pieces of about kOutputPiece bytes between
    // sections, and the rest at the end; output then holds only what was not
    // yet handed on. Empty: output grows whole.
    std::function<void(std::string_view)> sink;
    // Off: the parser's summaries of what the sections cite stay empty (see ParseRun).
    bool keepSummaries = true;
    // Two (or Auto) is taken only by a run of line text alone (output set;
    // no word mode, tree dump, summaries, filter or run log); any other runs
    // on one thread. Output, report and log lines are the same either way.
    ConversionThreads threads = ConversionThreads::One;
};

inline constexpr std::size_t kOutputPiece = 64 * 1024;

// Status of processBuffer: failure is distinct from every success.
inline constexpr int kProcessFailed = -1;

// Converts the buffer attached with SGMLParser::setInputBuffer. Returns
// kProcessFailed when there is no buffer or the input cannot start, else the
// run options' filter (0 when none was given). A run that lost text or
// converted nothing still returns so; the request's report tells it.
int processBuffer(SGMLParser& parser, const ProcessRequest& request);
// The same for the master file of SGMLParser::openFile, read piece by piece
// (entity files it declares are read from below its folder).
int processFile(SGMLParser& parser, const ProcessRequest& request);

// The word mode's callback: drops lines and answers yes to 'w'.
int wordModeCallback(int code, const AttrCell* cells, int start, int count, int flag);

} // namespace tamrin
