/*
 * Drives a conversion from the first tag to the final report. processFile and processBuffer check
 * the input mode and share processInput, which sets up the writer, the selection and the run, then
 * calls processDocument. Its tag loop reads heads, bodies and front or back matter as they come. A
 * head leaves its number, titles and kind in members, and the section body that follows takes them
 * from there, so heads must be read before their bodies. Depending on the callback's answers, a
 * selected body goes to the line writer, the SGML writer or a word trace.
 */
#include "master/driver/ParseDriver.h"

#include "master/parser/ElementTable.h"
#include "master/tree/IssueDates.h"
#include "master/layout/LayoutEngine.h"
#include "master/tree/MajorTag.h"
#include "master/driver/TreeDump.h"
#include "master/parser/SGMLParser.h"
#include "master/tree/TagTop.h"
#include "master/driver/WordTrace.h"
#include "platform/FixedField.h"
#include "platform/Processors.h"
#include "platform/PrivateTemp.h"
#include "sectiontext/tagreader/TagServr.h"
#include "sectiontext/util/BlankTrim.h"

#include <algorithm>
#include <filesystem>

namespace tamrin {

namespace {

std::string without(std::string_view s, std::string_view drop)
{
    std::string out;
    for (char c : s)
        if (drop.find(c) == std::string_view::npos) out.push_back(c);
    return out;
}

std::string textOf(const Text* t) { return t ? std::string(t->view()) : std::string(); }

// Only an answer of exactly 1 means yes, and a run without a callback answers no to everything.
bool ask(const ParseRun& run, int letter) { return run.callback && run.callback(letter, nullptr, 0, 0, 0) == 1; }

// An issue note: placed at column 2 + 4 x level of a line of blanks.
void traceIssueNote(SGMLParser& parser, const std::string& note, int level)
{
    if (note.empty() || level < 0) return;
    std::string line(static_cast<std::size_t>(2 + 4 * level), ' ');
    parser.log().traceIndented(line + note);
}
// The SGML writer mode: the callback asks for it and there is a writer.
bool writesSgml(const ParseRun& run) { return run.sgml && ask(run, query::SgmlWriter); }

// Units whose head the SGML writer writes: their end tags close them.
bool closesUnit(int n)
{
    return n == el::Div || (n >= el::Sect && n <= el::Sectl4) || n == el::Minimast || n == el::Minispec;
}

} // namespace

// Codes below 'n' are all accepted; from 'n' on only the word mode's own query is. The other
// output modes therefore stay off, and putOutSection takes its first branch.
int wordModeCallback(int code, const AttrCell*, int, int, int)
{
    if (code >= 'n') return code == query::WordApi ? 1 : 0;
    return 1;
}

ParseDriver::ParseDriver(SGMLParser& parser) : parser_(parser), chart_(parser.log()) {}

// Kind 0 asks for the exact number with blanks removed; other kinds are ranges with both ends
// included.
bool ParseDriver::isSelectedSection(std::string_view number) const
{
    std::string n = without(number, " ");
    for (const SectionSelection& s : selections_) {
        if (s.kind == 0) {
            if (s.first == n) return true;
            continue;
        }
        std::string key = n;
        static constexpr std::string_view letters = "ABCDEG";
        const auto pos = key.empty() ? std::string_view::npos : letters.find(key[0]);
        // A leading letter from the list becomes two digits, which also take the place of the
        // second character: "B2100" gives "52" and "100", so "52100". This puts such numbers
        // inside numeric ranges.
        if (pos != std::string_view::npos) key = "5" + std::to_string(pos + 1) + (key.size() > 2 ? key.substr(2) : "");
        // The comparison is by text, not by value: "21000" lies between "000000" and "999999"
        // although it is shorter. An empty number sorts before "000000", so that range leaves it
        // out.
        if (s.first <= key && s.second >= key) return true;
    }
    return false;
}

// The text is built once and only if somebody takes it, since dumping a large tree is costly.
void ParseDriver::dump(const ParseRun& run, std::string_view file, const Tag& root)
{
    const bool toFile = run.traces && run.traces->enabled();
    if (!toFile && !run.dumps) return;
    const std::string text = dumpText(root);
    if (run.dumps) *run.dumps += "== " + std::string(file) + "\n" + text;
    if (toFile) run.traces->append(file, text);
}

std::unique_ptr<TagTop> ParseDriver::readMatter(int n)
{
    ++report_.matter;
    parser_.log().traceLine(n == el::Front ? "Processing pfront..." : "Processing pback...");
    return std::make_unique<TagTop>(parser_, n);
}

void ParseDriver::layOutMatter(const ParseRun& run, int n, TagTop& top)
{
    dump(run, n == el::Front ? "PFRONT.TRC" : "PBACK.TRC", top);
    if (writesSgml(run)) run.sgml->writeElement(top);
    // Front and back matter has no number to select by, so it is laid out as soon as there is any
    // selection at all.
    if (run.layoutMatter && !selections_.empty() && run.callback) {
        LayoutEngine& engine = parser_.engine();
        engine.push();
        top.outputTo(run.language, run.callback);
        engine.closeParagraph(run.callback);
        engine.pop();
    }
}

void ParseDriver::processDivision(int n, const ParseRun& run)
{
    ++divisions_;
    Div div(parser_, n);
    const std::string id(div.id()), number = textOf(div.number()), title = textOf(div.englishTitle());
    std::string line = "Process division '" + id + "'";
    // The title is named only after a number, as for sections.
    if (!number.empty()) line += ", number '" + number + "'" + (title.empty() ? "" : ", '" + title + "'");
    parser_.log().traceLine(line + "...");
    if (run.trace) dump(run, "PDIV.TRC", div);
    if (writesSgml(run)) div.writeHeaderSGML(*run.sgml, nullptr);
}

void ParseDriver::processSection(int n, const ParseRun& run)
{
    ++sections_;
    Sect sect(parser_, n);
    sect.setLevel(sectionLevelOf(n));
    // The members still hold the previous section's values. They are cleared first so that a
    // section without a number cannot pass on its predecessor's number or titles to the body.
    number_.clear();
    id_.clear();
    englishTitle_.clear();
    frenchTitle_.clear();
    std::string line;
    const std::string id(sect.id());
    if (const Text* number = sect.number()) {
        number_ = trimBlanksDownTo(number->view(), 5);
        id_ = id.substr(0, 11);
        englishTitle_ = textOf(sect.englishTitle());
        frenchTitle_ = textOf(sect.frenchTitle());
        const std::string& title = run.language == 1 ? frenchTitle_ : englishTitle_;
        line = "Process section '" + id + "', number " + number_ + (title.empty() ? "" : ", '" + title + "'") + "...";
    } else {
        line = "Process section '" + id + "'...";
        // Without a number element the id serves: "S02100" gives "02100". An id with another first
        // letter leaves the number empty.
        if (!id.empty() && id[0] == 'S') number_ = id.substr(1);
    }
    const int level = sect.level();
    // Four blanks for each level below the first: level 3 is indented by 8, levels 0 and 1 not at
    // all.
    parser_.log().traceLine(std::string(static_cast<std::size_t>(level > 1 ? 4 * (level - 1) : 0), ' ') + line);
    if (run.trace) dump(run, "PSECT.TRC", sect);
    if (writesSgml(run)) sect.writeHeaderSGML(*run.sgml, run.sgmlCapitals);

    SectionHeaderFields& h = parser_.header();
    copyToField(h.number, number_);
    copyToField(h.id, id_);
    copyToField(h.englishTitle, englishTitle_);
    copyToField(h.frenchTitle, frenchTitle_);
    // Kept for the section body, which arrives as a separate start tag and is built with this
    // element number.
    currentElement_ = n;
    miniSpec_ = false;
    // Names the unit until its end tag clears it; what is left here at the end of the input is
    // reported as unclosed.
    openUnit_ = number_.empty() ? id : number_;
    std::string_view approval;
    if (parser_.reader().getElementText("APRVLDT", approval, 640) == 1)
        copyToField(h.approvalDate, approval.substr(0, 10));
}

void ParseDriver::processMiniSpec(int n, const ParseRun& run)
{
    // Returns before any member is changed, so the number and titles of the unit being read
    // survive this element.
    if (n == el::Minimast) {
        // Read and dropped; written back with its head, so what it holds stays inside it.
        MMast dropped(parser_, n);
        if (writesSgml(run)) dropped.writeHeaderSGML(*run.sgml, nullptr);
        return;
    }
    ++miniSpecs_;
    MSpec spec(parser_, n);
    if (writesSgml(run)) spec.writeHeaderSGML(*run.sgml, run.sgmlCapitals);
    const std::string id(spec.id());
    englishTitle_ = textOf(spec.englishTitle());
    frenchTitle_ = textOf(spec.frenchTitle());
    if (spec.number()) {
        number_ = textOf(spec.number());
        const std::string& title = run.language == 1 ? frenchTitle_ : englishTitle_;
        parser_.log().traceLine("Process minispec '" + id + "', number " + number_ +
                                (title.empty() ? "" : ", '" + title + "'") + "...");
    } else {
        // Falls back on the last five characters of the id, so "MS-04100" gives "04100"; a shorter
        // id is used whole.
        number_ = id.size() > 5 ? id.substr(id.size() - 5) : id;
        parser_.log().traceLine("Process minispec '" + id + "'...");
    }
    dump(run, "PMINI.TRC", spec);
    currentElement_ = n;
    miniSpec_ = true;
    openUnit_ = number_;
}

namespace {

// The section's items are added, sorted, to the parser's summaries. The
// copies outlive the section's tree, so their links into it are dropped.
void addToSummaries(SGMLParser& parser, const SectionReferenceMaps& maps)
{
    // Only the new copies are touched: the summaries grow over the whole
    // master, and walking them per section made conversion quadratic.
    const auto add = [](const CMapStringToElement& map, SRSummary& summary) {
        SRSummary copies;
        map.copySortedInto(copies);
        copies.forgetElements();
        summary.add(std::move(copies));
    };
    add(maps.standards, parser.standardsSummary());
    add(*maps.referenceMap(0), parser.referenceSummary(0));
    add(*maps.referenceMap(1), parser.referenceSummary(1));
}

// Dropped once the section's tree is gone: the copies keep no link into it.
struct ForgetLinks {
    SectionReferenceUpdate* update = nullptr;
    ~ForgetLinks()
    {
        if (!update || !update->current) return;
        if (update->current->english) update->current->english->forgetElements();
        if (update->current->french) update->current->french->forgetElements();
    }
};

} // namespace

void ParseDriver::collectReferenceSummaries(const ParseRun& run, const std::string& number, const SectCon& body)
{
    SectionReferenceUpdate* u = run.summaryCollector;
    // The collecting is tied to the SGML mode, where the updated references are written out; in
    // the other modes current is left alone.
    if (!u || !u->collector || !ask(run, query::SgmlWriter)) return;
    // This section's own summaries, with their links into the tree, so the
    // update rewrites the references before the section is written.
    SRSummary english, french;
    body.referenceMaps().referenceMap(0)->copySortedInto(english);
    body.referenceMaps().referenceMap(1)->copySortedInto(french);
    u->current = &buildStandardsSummary(*u->collector, number, &english, &french);
    applyReferenceUpdate(*u);
}

// Asks the callback for the output mode in a fixed order, and the first yes wins; with no yes the
// section is laid out as lines. The tree is only read or written out here, so changes to it must
// have been made before.
void ParseDriver::putOutSection(const ParseRun& run, SectCon& body, const BodyNames& names, const std::string& date)
{
    const std::string& number = names.number;
    const std::string& title = names.title;
    // The output-file mode: the section's records go to a trace file (with
    // line feeds) instead of the output, and only while tracing is on.
    const bool toFile = writer_ && run.traces && run.traces->enabled() && ask(run, query::WriteFiles);
    std::string* output = writer_ ? writer_->output() : nullptr;
    std::string fileText;
    // The writer now points at a local string. It must get its former output back before this
    // method returns, or it would write to memory that is gone.
    if (toFile) writer_->setOutput(&fileText);

    if (ask(run, query::WordApi)) {
        WordTrace trace;
        body.outputToWordApi(run.language, number, title, date, trace.apiWordCallback(), nullptr);
        wordTrace_ = trace.text();
    } else if (ask(run, query::SgmlWriter)) {
        if (run.sgml) {
            // The capitals apply to this section only and are taken off again, so that elements
            // written later by the same writer are not affected.
            run.sgml->setTitleCapitals(run.sgmlCapitals);
            body.writeSectionSGML(*run.sgml);
            run.sgml->setTitleCapitals(nullptr);
        }
    } else if (ask(run, query::WordApi2)) {
        WordTrace trace(writer_ ? writer_->output() : nullptr);
        body.outputToWordApi(run.language, number, title, date, trace.apiWordCallback(), trace.apiWordCallback2());
        wordTrace_ = trace.text();
    } else {
        body.outputTo(run.language, number, title, date, run.titleOption, run.layoutOption, run.callback);
    }

    if (toFile) {
        writer_->setOutput(output);
        std::string text;
        // Drops a carriage return only where a line feed follows; a single one stays as part of
        // the text.
        for (std::size_t k = 0; k < fileText.size(); ++k)
            if (!(fileText[k] == '\r' && k + 1 < fileText.size() && fileText[k + 1] == '\n')) text.push_back(fileText[k]);
        const bool french = run.language == 1;
        // An English section 02100 gives "OutputE_ES02100.ENG", and a French minispec of that
        // number "OutputF_FM02100.FRA".
        const std::string name = std::string(french ? "OutputF_" : "OutputE_") +
                                 (french ? (names.miniSpec ? "FM" : "FD") : (names.miniSpec ? "EM" : "ES")) + number +
                                 (french ? ".FRA" : ".ENG");
        run.traces->append(name, text);
    }
}

void ParseDriver::readSectionBody(const ParseRun& run, BodyNames& names, std::optional<SectCon>& body)
{
    // Selection, logs and file names use the number without blanks and dots, the list line keeps
    // the dots: "02100.10" becomes "0210010" here and stays "02100.10" below.
    names.number = without(number_, " .");
    names.listNumber = without(number_, " ");
    names.title = run.language == 1 ? frenchTitle_ : englishTitle_;
    // In a title of blanks only the search finds nothing, and the limit to the title's size then
    // removes all of it.
    names.title.erase(0, std::min(names.title.find_first_not_of(' '), names.title.size()));
    names.miniSpec = miniSpec_;
    ++report_.sectionBodies;
    // The maps of what the section cites are filed only for a run that reads them.
    const bool filed = run.keepSummaries || run.standardsKeys || run.summaryCollector || run.articleSets;
    // The body is built in the caller's optional and not returned, so reading and finishing can be
    // separate steps with the tree alive in between.
    body.emplace(parser_, el::Sectcon, currentElement_, run.language, filed);
}

void ParseDriver::finishSectionBody(const ParseRun& run, SectCon& body, const BodyNames& names)
{
    if (layOutSectionBody(run, body, names) == 1) copyInputSection(run, names);
    writeListLine(run, names);
}

int ParseDriver::layOutSectionBody(const ParseRun& run, SectCon& body, const BodyNames& names)
{
    const std::string& number = names.number;
    // Declared first so that its destructor runs on every way out and only after the section was
    // put out, while the tree the links lead to still exists.
    ForgetLinks forget{run.summaryCollector};
    // Overwritten by each body, so the driver ends up with the statistics of the last one.
    statistics_ = body.statisticsArea();
    if (run.keepSummaries) addToSummaries(parser_, body.referenceMaps());
    if (run.standardsKeys)
        for (std::string& key : body.referenceMaps().standards.getSortedKeys()) run.standardsKeys->push_back(std::move(key));
    std::vector<std::string>* runLog = parser_.runLog();
    if (runLog)
        runLog->push_back("************* Section " + number + " " +
                          std::string(static_cast<std::size_t>(std::max(0, 77 - static_cast<int>(number.size()))), '*'));
    // Comes after the summaries and keys were taken, which therefore show the section as read, and
    // before the dump and the output, which show the articles replaced.
    if (run.articleSets)
        processSectionArticles(body, body.referenceMaps(), number, *run.articleSets,
                               (parser_.optionFlags() & ParserOptionFlags::ReplArticle) != 0, replacedRows_, runLog);
    if (run.trace) dump(run, std::string(names.miniSpec ? "M" : "X") + number + ".TRC", body);

    int result = 0;
    std::string date;
    approval_.clear();
    if (const Text* d = body.approvalDate()) {
        approval_ = std::string(d->view().substr(0, 10));
        // With the title option the date is worked out from the whole text, and only then can the
        // result be 1, which makes the caller copy the section's input. Year-month-day dates sort
        // correctly as text: "2010-07-01" passes the limit and "2010-06-29" does not.
        if (run.titleOption) {
            std::string note;
            date = issueDateOf(d->view(), &note);
            traceIssueNote(parser_, note, body.level());
            result = date >= "2010-06-30" ? 1 : 0;
        } else {
            date = std::string(d->view().substr(0, 10));
        }
    }
    collectReferenceSummaries(run, number, body);

    if (isSelectedSection(number)) {
        putOutSection(run, body, names, date);
        // The empty line closes the section's block in the run log; sections that are not selected
        // have only their heading and messages.
        if (runLog) runLog->push_back({});
    }
    return result;
}

void ParseDriver::writeListLine(const ParseRun& run, const BodyNames& names) const
{
    if (!run.listFile) return;
    // The section's own approval date: the one of the input's head would
    // give every section of a master file the first section's date.
    const std::string month = approval_.substr(0, 7);
    // Both ends count: "2010-06" is marked as new and "2010-07" is not. A section without an
    // approval date has an empty month and gets blanks.
    const bool isNew = month >= "2010-01" && month <= "2010-06";
    run.listFile->push_back(names.listNumber + "  " + (isNew ? "NEW:" : "    ") + approval_ + "  " + names.title);
}

void ParseDriver::copyInputSection(const ParseRun& run, const BodyNames& names) const
{
    // Copying needs a master read from a file, since the section's own file is looked for in the
    // same folder.
    if (!run.trace || !run.traces || !parser_.fileMode()) return;
    // The section's own file beside the master, under a name reduced like
    // every trace file's, so the document cannot point the copy elsewhere.
    const std::string name = safeFileNameComponent(names.number + ".SGM");
    // A bare file name has no parent folder; the dot then stands for the current one, where an
    // empty folder would have led to the root.
    const std::string folder = std::filesystem::path(parser_.filePath()).parent_path().string();
    run.traces->copyIn((folder.empty() ? std::string(".") : folder) + "/" + name, "InputS_" + name);
}

void ParseDriver::processDocument(const ParseRun& run)
{
    chart_.reset();
    replacedRows_.clear();
    report_ = {};
    openUnit_.clear();
    // The reader's count is not reset per run, so the report takes the difference from this
    // starting value.
    const std::size_t droppedBefore = parser_.reader().droppedText();
    // The parser drops the chart when the run ends, however it ends.
    struct ChartGuard {
        SGMLParser& parser;
        ~ChartGuard() { parser.setTagChart(nullptr); }
    } guard{parser_};
    // Attached only while tracing. The guard above must exist before this line, so that the parser
    // is never left holding the chart after an exception.
    parser_.setTagChart(run.trace ? &chart_ : nullptr);
    if (run.inStages)
        processInStages(run);
    else
        processOnOneThread(run);
    finishReport(droppedBefore);
}

void ParseDriver::processOnOneThread(const ParseRun& run)
{
    bool firstStart = true;
    int start = 0;
    int n = 0;
    while (parser_.nextTag(start, n)) {
        if (start) {
            // Done once, before the first start tag. Later units must not reset the writer here,
            // as it carries state from line to line.
            if (firstStart && writer_) writer_->resetLineFormatWriter();
            firstStart = false;
            switch (n) {
            case el::Front:
            // The temporary matter object lives until layOutMatter has returned, so the reference
            // passed stays valid for the whole call.
            case el::Bm: layOutMatter(run, n, *readMatter(n)); break;
            case el::Sectcon: {
                BodyNames names;
                std::optional<SectCon> body;
                readSectionBody(run, names, body);
                finishSectionBody(run, *body, names);
                break;
            }
            default: readHead(run, n); break;
            }
            // By now the trees of this unit have been destroyed. A tag that was pushed back is
            // still to be read and may need what the pool holds, so the reset then waits for a
            // later round.
            if (!parser_.tagPushedBack()) parser_.pool().reset();
            if (run.unitDone) run.unitDone();
        } else {
            endTag(run, n);
        }
        parser_.clearPending();
    }
}

void ParseDriver::readHead(const ParseRun& run, int n)
{
    switch (n) {
    case el::Div: processDivision(n, run); break;
    case el::Sect: case el::Sectl2: case el::Sectl3: case el::Sectl4: processSection(n, run); break;
    case el::Minimast:
    case el::Minispec: processMiniSpec(n, run); break;
    // Other start tags are passed over without skipping their content, so units nested inside them
    // are still found by the loop.
    default: break;
    }
}

void ParseDriver::endTag(const ParseRun& run, int n)
{
    if (!closesUnit(n)) return;
    // A division or minimast never sets openUnit_, so its end tag must not clear it; otherwise it
    // would hide a section that was left open.
    if (n != el::Div && n != el::Minimast) openUnit_.clear();
    if (writesSgml(run)) run.sgml->event(2, n, {});
}

void ParseDriver::finishReport(std::size_t droppedBefore)
{
    report_.droppedText = parser_.reader().droppedText() - droppedBefore;
    report_.unitLeftOpen = openUnit_;
    ParserLog& log = parser_.log();
    if (report_.droppedText > 0)
        log.traceLine("WARNING: " + std::to_string(report_.droppedText) + " bytes of text beyond the reader's limit of " +
                      std::to_string(parser_.reader().maxPendingText()) + " between two tags were dropped.");
    if (!openUnit_.empty())
        log.traceLine("WARNING: Section '" + openUnit_ + "' has no end tag: the input may be cut short, its end is lost.");
    if (report_.convertedNothing())
        log.traceLine("WARNING: No section content or front or back matter found: nothing converted.");
}

namespace {

// Hands what output holds to the request's sink once it holds at least least bytes.
void drainOutput(const ProcessRequest& r, std::size_t least)
{
    // With a limit of 0 whatever is left goes out, but the sink is never called with an empty
    // string. The output is cleared after each call, so the pieces join up without overlap.
    if (!r.sink || !r.output || r.output->empty() || r.output->size() < least) return;
    r.sink(*r.output);
    r.output->clear();
}

std::size_t inputBytes(const SGMLParser& parser)
{
    // The size only guides the choice of threads, so a file that cannot be measured counts as 0
    // bytes and raises no error.
    if (parser.bufferMode()) return parser.bufferLength();
    std::error_code error;
    const auto size = std::filesystem::file_size(parser.filePath(), error);
    return error ? 0 : static_cast<std::size_t>(size);
}

// Whether the request's run is read and laid out on two threads: only line
// text alone, and with Auto only where a second processor can take the layout
// and the input is long enough to pay for starting a thread.
bool inStages(const SGMLParser& parser, const ProcessRequest& r, const ParserRunOptions& given)
{
    if (r.threads == ConversionThreads::One) return false;
    // These uses rule out two threads even where the caller asks for them; a request for Two skips
    // only the processor and length test below.
    if (!r.output || r.wordMode || r.treeDump || r.keepSummaries || given.filter != 0 || parser.runLog()) return false;
    return r.threads == ConversionThreads::Two || (processorsToRunOn() > 1 && inputBytes(parser) >= kStagedLeast);
}

int processInput(SGMLParser& parser, const ProcessRequest& r)
{
    // A copy is kept because the parser's own options may change during the run, while the filter
    // value given by the caller is needed again at the end.
    ParserRunOptions given = r.runOptions ? *r.runOptions : ParserRunOptions{};
    if (!parser.startInput()) {
        parser.closeInputs();
        return kProcessFailed;
    }
    parser.runOptions() = given;
    LineFormatWriter writer;
    writer.setOutput(r.output);
    writer.resetLineFormatWriter();
    ParseDriver driver(parser);
    driver.setWriter(&writer);
    // The range takes in the numeric sections and the mapped letters. Without line output or word
    // mode nothing is selected: bodies are still read for dumps, summaries and statistics but not
    // put out.
    if (r.output || r.wordMode) driver.addSelection({1, "000000", "999999"});
    ParseRun run;
    run.language = r.language;
    run.titleOption = r.titleOption;
    run.layoutOption = r.layoutOption;
    run.callback = r.wordMode ? OutputCallback(wordModeCallback) : writer.callback();
    run.trace = r.treeDump != nullptr;
    run.dumps = r.treeDump;
    run.keepSummaries = r.keepSummaries;
    // The lambda refers to the caller's request, which outlives the run. It is called between
    // units, when no section is half written, and passes text on only from kOutputPiece bytes up.
    if (r.sink) run.unitDone = [&r] { drainOutput(r, kOutputPiece); };
    run.inStages = inStages(parser, r, given);
    driver.processDocument(run);
    parser.closeInputs();
    // Sends the last piece, which may be smaller than the usual limit.
    drainOutput(r, 0);
    if (r.report) *r.report = driver.report();
    if (r.statistics) *r.statistics = driver.statistics();
    if (r.wordMode) {
        if (r.wordTrace) *r.wordTrace = driver.wordTrace();
        if (r.showWordTrace && !driver.wordTrace().empty()) WordTrace::showText(driver.wordTrace(), "APIWord.txt");
    }
    // With a filter the options as the run left them go back to the caller, and the filter value
    // replaces 0 as the result.
    if (given.filter != 0 && r.runOptions) {
        *r.runOptions = parser.runOptions();
        return given.filter;
    }
    return 0;
}

} // namespace

int processBuffer(SGMLParser& parser, const ProcessRequest& r)
{
    // Cleared before the mode is checked, so that a failed call leaves no text from an earlier
    // conversion behind.
    if (r.output) r.output->clear();
    if (!parser.bufferMode()) return kProcessFailed;
    return processInput(parser, r);
}

int processFile(SGMLParser& parser, const ProcessRequest& r)
{
    if (r.output) r.output->clear();
    // The parser must have been given a file beforehand; a buffer attached to it is refused here,
    // just as processBuffer refuses a file.
    if (!parser.fileMode()) return kProcessFailed;
    return processInput(parser, r);
}

} // namespace tamrin
