#include "sectiontext/export/WordExport.h"

#include "sectiontext/export/RtfSectionExport.h"
#include "platform/FixedField.h"
#include "platform/Services.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/util/ExportStrings.h"
#include "sectiontext/headers/HdrLayout.h"
#include "sectiontext/headers/HdrTexts.h"
#include "sectiontext/lineformat/OemCase.h"
#include "sectiontext/util/BlankTrim.h"
#include "sectiontext/util/ByteRun.h"
#include "sectiontext/util/FileUtils.h"

#include <algorithm>
#include <iterator>

namespace tamrin {

namespace {

constexpr char kLineMark = '\x0E';
constexpr std::string_view kTabWord = "\\tab ";
constexpr std::string_view kPlainStart = "\\pard\\plain\\s17\\widctlpar";
constexpr const char* kRowDefinition = "\\trowd \\trleft0\\cellx3312\\cellx10224";

void appendAll(std::string& out, std::initializer_list<std::string_view> pieces)
{
    for (std::string_view piece : pieces)
        out += piece;
}

bool isLevel(int code) { return code >= 1 && code <= WordExportStyles::kLevels; }

bool isHeadingGroup(int type) { return type == MetaCSCTtl || type == MetaRixTtl || type == MetaPart; }

// How the line-join byte is written, where the file text cuts a line.
const std::string& lineJoinEscape()
{
    static const std::string escape = rtfHexEscape(kLineJoinByte);
    return escape;
}

std::string withoutLineMarks(std::string text)
{
    std::replace(text.begin(), text.end(), kLineMark, ' ');
    return text;
}

} // namespace

// Each byte's character text (as charText gives it) in a fixed slot, for runs
// of text copied without a string per character; the same for every export.
struct WordExport::CharCodes {
    struct Code {
        char bytes[8];
        unsigned char size;
    };
    using Table = std::array<Code, 256>;
    Table codes{};
    Table upperCodes{};
    // The bytes whose character text is the byte itself.
    std::array<bool, 256> plain{};
    std::array<bool, 256> upperPlain{};
    ByteRun plainRun;
    ByteRun upperPlainRun;

    explicit CharCodes(const RtfCharTable& chars)
    {
        auto set = [](Code& code, std::string_view text) {
            code.size = static_cast<unsigned char>(std::min(text.size(), sizeof code.bytes));
            std::copy_n(text.data(), code.size, code.bytes);
        };
        for (int i = 0; i < 256; ++i) {
            const auto c = static_cast<unsigned char>(i);
            const bool tab = c == static_cast<unsigned char>(kHeaderTabMark);
            set(codes[c], tab ? kTabWord : std::string_view(chars.text(c)));
            set(upperCodes[c],
                tab ? kTabWord : std::string_view(chars.text(static_cast<unsigned char>(oemUpper(static_cast<char>(c))))));
            plain[c] = codes[c].size == 1 && static_cast<unsigned char>(codes[c].bytes[0]) == c;
            upperPlain[c] = upperCodes[c].size == 1 && static_cast<unsigned char>(upperCodes[c].bytes[0]) == c;
        }
        plainRun = ByteRun(plain);
        upperPlainRun = ByteRun(upperPlain);
    }

    static const CharCodes& shared()
    {
        static const CharCodes codes(sharedRtfCharTable());
        return codes;
    }
};

WordExport::WordExport(const SectionExportOptions& options, int formatKind, int language)
    : DocExport(formatKind, formatKind, 0),
      options_(options),
      chars_(sharedRtfCharTable()),
      codes_(CharCodes::shared()),
      header_(settings_, options_, chars_, options.cscPageLayout == 1)
{
    reset(options.cscPageLayout == 1 ? 1 : 0);
    french = language != 0 ? 1 : 0;
    if (options_.cscLayout == 2)
        options_.applyCscLayoutPreset();
    if (options_.headerLayout)
        settings_.setTabStop(options_.headerLayout->itemWidth(2));
    omitSectionEnd = options_.sendEndOfSection ? 0 : 1;
    settings_.title = withoutLineMarks(options_.title);
    settings_.headerFormat = options_.headerFormat;
    settings_.layoutChoice = std::clamp(options_.cscLayout, 0, 2);
    outline_ = options_.rtfValue1 != 0;
    keepFirstHeaderLine_ = options_.rtfValue2 != 0;
    header_.setGrid(RtfHeaderGrid::fromLayout(options_.headerLayout));
    header_.setKeepFirstLine(keepFirstHeaderLine_);
    if (options_.headerFormat && options_.headerTexts) {
        formattedHeader_ = true;
        headerTexts_ = headerTextsFor(language);
    }
}

void WordExport::useSectionFont(std::string_view name, int points)
{
    if (options_.fontSource != 2 || name.empty())
        return;
    settings_.altFontName = std::string(name);
    settings_.altFontSize = points;
}

LineList WordExport::run(std::string_view sectionText)
{
    LineList lines;
    // About the size the RTF of a section comes to, so the lines seldom move.
    lines.reserve(sectionText.size() / 32, sectionText.size() * 5 / 2);
    result_ = &lines;
    const bool done = runDirect(sectionText);
    result_ = nullptr;
    if (!done)
        return {};
    return lines;
}

bool WordExport::runToFileText(std::string_view sectionText, std::string& fileText)
{
    const std::size_t before = fileText.size();
    fileText.reserve(before + sectionText.size() * 5 / 2);
    fileText_ = &fileText;
    wholeLines_.clear();
    // A line for every 11 bytes of section text or so: the list seldom moves.
    wholeLines_.reserve(sectionText.size() / 8);
    const bool done = runDirect(sectionText);
    fileText_ = nullptr;
    if (!done)
        fileText.resize(before);
    else
        cutWholeLinesAtJoins(fileText, before);
    return done && fileText.size() > before;
}

// The line-join escape is rare: the lines go to the file text whole, and the
// section's text is searched for it once. A line that holds it is cut as the
// file needs (in place: a cut line is never longer), the rest stays.
void WordExport::cutWholeLinesAtJoins(std::string& text, std::size_t from) const
{
    const std::string& escape = lineJoinEscape();
    std::string cut;
    std::size_t read = from;
    std::size_t write = from;
    std::size_t k = 0;
    for (;;) {
        const std::size_t found = findRtfHexEscape(std::string_view(text).substr(read), escape);
        if (found == std::string_view::npos)
            break;
        const std::size_t at = read + found;
        while (k < wholeLines_.size() && wholeLines_[k].first + wholeLines_[k].second <= at)
            ++k;
        // Lines of the kept groups were cut as they were written.
        const bool inWholeLine = k < wholeLines_.size() && wholeLines_[k].first <= at;
        const std::size_t end = inWholeLine ? wholeLines_[k].first + wholeLines_[k].second + 2 : at + 1;
        std::size_t keep = end - read;
        if (inWholeLine) {
            cut.clear();
            const std::size_t start = wholeLines_[k].first;
            writeStringListLine(cut, std::string_view(text).substr(start, wholeLines_[k].second), escape);
            keep = start - read;
        }
        // Moved down over what the cuts left out; a cut line fits where it was.
        std::copy(text.begin() + static_cast<std::ptrdiff_t>(read), text.begin() + static_cast<std::ptrdiff_t>(read + keep),
                  text.begin() + static_cast<std::ptrdiff_t>(write));
        write += keep;
        if (inWholeLine) {
            std::copy(cut.begin(), cut.end(), text.begin() + static_cast<std::ptrdiff_t>(write));
            write += cut.size();
        }
        read = end;
    }
    if (write == read)
        return;
    text.erase(write, read - write);
}

bool WordExport::runDirect(std::string_view sectionText)
{
    output = std::make_unique<DEList>();
    elements = std::make_unique<std::vector<std::unique_ptr<DocStrs>>>();
    // The groups go to the file in order as each is done; nothing reads
    // their noted text.
    streamElements = true;
    noteElementText = false;
    setText(sectionText);
    const bool done = exportDirect(1) != 0;
    if (done && !elements->empty())
        elementDone(*elements->back());
    elements.reset();
    currentStrings = nullptr;
    if (!done)
        return false;
    // The element groups are what goes to the file: the heading clean-up of
    // the second page layout rewrites lines only there. A line made outside
    // any group would have no place in it.
    if (!output->empty())
        log().write("WordExport: output lines outside an element group were not written");
    return true;
}

void WordExport::elementDone(const DocStrs& group)
{
    if (fileText_)
        writeStringListLines(*fileText_, group.lines, kLineJoinByte);
    else if (result_)
        result_->append(group.lines);
}

RtfHeaderTexts WordExport::headerTextsFor(int language) const
{
    const HdrTexts& t = *options_.headerTexts;
    const bool fr = language != 0;
    RtfHeaderTexts texts;
    texts.projectName = fieldText(fr ? t.projectNameFrench : t.projectNameEnglish);
    texts.sectionTitle = fieldText(fr ? t.sectionTitleFrench : t.sectionTitleEnglish);
    texts.secondProjectLine = fieldText(t.secondProjectLine);
    texts.sectionNumber = fieldText(t.sectionNumber);
    texts.pageText = fieldText(t.pageText);
    texts.date = fieldText(t.date);
    return texts;
}

// The line written to the file text from start on is noted and ended; an
// empty one is no line (as appendLine takes none).
inline int WordExport::endWholeLine(std::size_t start)
{
    const std::size_t size = fileText_->size() - start;
    if (size == 0)
        return 0;
    wholeLines_.emplace_back(start, size);
    fileText_->append("\r\n", 2);
    ++linesOut;
    return 1;
}

// In the second page layout a heading's or title's last line may still lose
// its trailing blank when the heading ends (trimHeadingBlank): its group is
// kept until then. Every other line goes to the file text as it comes.
inline bool WordExport::writesStraight() const
{
    return fileText_ && currentStrings && !(secondFormat && isHeadingGroup(currentStrings->type));
}

// A line made by the walk goes straight into the file text where it would go
// there whole: not a group's first line that is still to be finished (a
// heading's number and tab, the outline form's typed number).
std::string* WordExport::lineTarget()
{
    if (!writesStraight())
        return nullptr;
    if (!currentStrings->firstLineDone && (outline_ || isHeadingGroup(currentStrings->type)))
        return nullptr;
    return fileText_;
}

int WordExport::endLineInPlace(std::size_t start)
{
    if (suppressNextLine) {
        suppressNextLine = 0;
        fileText_->resize(start);
        return 0;
    }
    return endWholeLine(start);
}

// A line that goes to the file text whole is put together there; one kept
// for its group is put together in a kept buffer first.
void WordExport::appendRaw(std::initializer_list<std::string_view> pieces)
{
    if (!suppressNextLine && writesStraight()) {
        const std::size_t start = fileText_->size();
        appendAll(*fileText_, pieces);
        endWholeLine(start);
        return;
    }
    rawLine_.clear();
    appendAll(rawLine_, pieces);
    appendLine(rawLine_);
}

void WordExport::appendRaw(std::string_view line)
{
    if (!suppressNextLine && writesStraight()) {
        const std::size_t start = fileText_->size();
        fileText_->append(line);
        endWholeLine(start);
        return;
    }
    appendRaw({line});
}

// The file is written from the element groups; the flat output list would be
// a second copy of every line, so it only takes a line that has no group.
// A line once handed over is gone from the caller's string: the walk goes on
// building in that string after a title's or a paragraph's line break, and the
// break would otherwise be written again (with its opening brace) in front of
// the next line.
int WordExport::appendLine(std::string& out)
{
    if (!currentStrings) {
        const int added = DocExport::appendLine(out);
        out.clear();
        return added;
    }
    if (suppressNextLine) {
        suppressNextLine = 0;
        out.clear();
        return 0;
    }
    if (out.empty())
        return 0;
    if (writesStraight()) {
        const std::size_t start = fileText_->size();
        fileText_->append(out);
        out.clear();
        return endWholeLine(start);
    }
    currentStrings->add(out);
    out.clear();
    ++linesOut;
    return 1;
}

int WordExport::groupType() const
{
    return currentStrings ? currentStrings->type : metaTypeOf(currentElement);
}

bool WordExport::inTitleGroup() const
{
    const int type = groupType();
    return type == MetaCSCTtl || type == MetaRixTtl;
}

// ---- document and page ----------------------------------------------------

void WordExport::beginDocument()
{
    settings_.chooseFonts();
    tablePrefix = secondFormat ? "" : "\\intbl";
    styles_.make({&settings_, &options_, &chars_, secondFormat != 0, outline_, french != 0});
    makeStarts();
    styles_.forEachLine([this](std::string_view line) { appendRaw(line); });
}

// What the starts are put together from: an export meets a handful of fonts,
// formats and languages, each for many sections.
struct WordExport::StartsCache {
    struct Entry {
        std::string textFont, size1Text, size3Text, tablePrefix, part, title, titleSecond, other;
        bool noteHidden = false;
        std::shared_ptr<const Starts> starts;
    };
    static constexpr std::size_t kEntries = 16;
    std::vector<Entry> entries;

    static bool matches(const Entry& e, const WordExport& x)
    {
        const auto& st = x.settings_;
        const auto& styles = x.styles_;
        return e.noteHidden == (x.options_.specNoteHidden != 0) && e.textFont == st.textFont &&
               e.size1Text == st.size1Text && e.size3Text == st.size3Text && e.tablePrefix == x.tablePrefix &&
               e.part == styles.entry(WordExportStyles::PartName) && e.title == styles.entry(WordExportStyles::Title) &&
               e.titleSecond == styles.entry(WordExportStyles::TitleSecond) &&
               e.other == styles.entry(WordExportStyles::Other);
    }
    void add(const WordExport& x, std::shared_ptr<const Starts> starts)
    {
        if (entries.size() >= kEntries)
            entries.erase(entries.begin());
        const auto& st = x.settings_;
        const auto& styles = x.styles_;
        entries.push_back({st.textFont, st.size1Text, st.size3Text, x.tablePrefix,
                           styles.entry(WordExportStyles::PartName), styles.entry(WordExportStyles::Title),
                           styles.entry(WordExportStyles::TitleSecond), styles.entry(WordExportStyles::Other),
                           x.options_.specNoteHidden != 0, std::move(starts)});
    }
};

// The fonts, sizes and table prefix are chosen once an export: the control
// words every paragraph and line repeats are put together once too, and
// kept for the next export with the same ones.
void WordExport::makeStarts()
{
    if (!reuseStarts) {
        starts_ = buildStarts();
        return;
    }
    thread_local StartsCache cache;
    for (const auto& entry : cache.entries)
        if (StartsCache::matches(entry, *this)) {
            starts_ = entry.starts;
            return;
        }
    starts_ = buildStarts();
    cache.add(*this, starts_);
}

std::shared_ptr<const WordExport::Starts> WordExport::noStarts()
{
    static const std::shared_ptr<const Starts> none = std::make_shared<const Starts>();
    return none;
}

std::shared_ptr<const WordExport::Starts> WordExport::buildStarts() const
{
    const auto& st = settings_;
    auto join = [](std::initializer_list<std::string_view> pieces) {
        std::string text;
        appendAll(text, pieces);
        return text;
    };
    auto starts = std::make_shared<Starts>();
    starts->size1Text = join({st.textFont, st.size1Text, " "});
    starts->size3Text = join({st.textFont, st.size3Text, " "});
    starts->noteText = join({st.textFont, st.size3Text, options_.specNoteHidden ? "\\v " : " "});
    starts->lineBreak = join({st.textFont, st.size1Text, "\\line"});
    starts->cell = join({"\\pard\\plain\\nowidctlpar", tablePrefix});
    starts->plain = join({kPlainStart, tablePrefix});
    starts->blank = join({"\\pard\\plain", st.textFont, st.size3Text, "\\widctlpar"});
    starts->part = join({"\\pard\\plain", styles_.entry(WordExportStyles::PartName), tablePrefix, "\\keepn"});
    starts->title = join({"\\pard\\plain", styles_.entry(WordExportStyles::Title), tablePrefix});
    starts->titleSecond = join({"\\pard\\plain", styles_.entry(WordExportStyles::TitleSecond), tablePrefix});
    starts->option = join({"\\pard\\plain", styles_.entry(WordExportStyles::Other), "\\qc"});
    return starts;
}

void WordExport::endDocument()
{
    if (!secondFormat)
        layoutSwitch(0);
    appendRaw("\\sect}");
}

void WordExport::pageSetup()
{
    for (auto& line : header_.pageSetup())
        appendLine(line);
}

std::string WordExport::trailerText()
{
    // The header's text group opens with its first line; a text with no
    // header lines still needs it opened for the closing braces.
    return headerLineSeen_ ? header_.trailer() : "{" + header_.trailer();
}

int WordExport::emitLine(std::string& out, std::string_view text, std::string_view attributes, int hasAttributes)
{
    headerLineSeen_ = true;
    if (formattedHeader_) {
        std::string line;
        if (!header_.formattedLine(headerLineCount++, headerTexts_, line))
            return 0;
        const auto mark = line.find(kPageNumberMark);
        out.append(line, 0, mark);
        if (mark != std::string::npos) {
            numberText(1, out);
            out.append(line, mark + 1);
        }
        return 1;
    }
    if (!options_.headerUppercase)
        return DocExport::emitLine(out, text, attributes, hasAttributes);
    return DocExport::emitLine(out, toOemUpper(text), attributes, hasAttributes);
}

void WordExport::headerLine(std::string& text, int hasAttributes)
{
    ++headerLineCount;
    header_.alignPlainLine(text, hasAttributes != 0);
}

void WordExport::numberText(int pageNumber, std::string& out)
{
    appendLine(out);
    out = header_.pageField(pageNumber);
}

int WordExport::trailingSpace(std::string& out)
{
    eraseTrailingBlanks(out);
    if (secondFormat)
        return 0;
    out += "\\tab ";
    return 1;
}

// ---- layout ----------------------------------------------------------------

void WordExport::blankLine()
{
    if (settings_.layoutChoice == 2)
        return;
    if (!keepBlankLines || !blankCanBeKept()) {
        DocExport::blankLine();
        return;
    }
    const auto kept = std::find_if(keptBlanks_.begin(), keptBlanks_.end(), [&](const KeptBlank& b) {
        return b.layoutState == layoutState && b.element == currentElement;
    });
    if (kept != keptBlanks_.end()) {
        writeKeptBlank(*kept);
        return;
    }
    KeptBlank before;
    before.layoutState = layoutState;
    before.element = currentElement;
    before.linesOut = linesOut;
    before.blankRun = blankRun;
    const std::size_t textFrom = fileText_->size();
    const std::size_t linesFrom = wholeLines_.size();
    DocExport::blankLine();
    keepBlank(before, textFrom, linesFrom);
}

// A blank line writes the same text wherever the layout state and element
// are the same, as long as nothing of the line before is still pending: no
// suppressed line, no line prefix or open braces, no kept group to write out.
bool WordExport::blankCanBeKept() const
{
    return fileText_ && elements && !suppressNextLine && pendingPrefix_.empty() && openBraces_ == 0 &&
           (elements->empty() || elements->back()->empty());
}

// Keeps what the blank line just written put into the file text, when it
// wrote whole lines only and left the state it read as it was.
// before: the state the blank line was written in, with its counts then.
void WordExport::keepBlank(KeptBlank before, std::size_t textFrom, std::size_t linesFrom)
{
    constexpr std::size_t kMostKept = 16;
    const std::size_t lines = wholeLines_.size() - linesFrom;
    if (keptBlanks_.size() >= kMostKept || linesOut - before.linesOut != static_cast<int>(lines) ||
        layoutState != before.layoutState || currentElement != before.element || !blankCanBeKept())
        return;
    KeptBlank kept = std::move(before);
    kept.text.assign(*fileText_, textFrom);
    std::size_t at = textFrom;
    for (std::size_t k = linesFrom; k < wholeLines_.size(); ++k) {
        // Each line followed by its line end, one after the other.
        if (wholeLines_[k].first != at)
            return;
        kept.lines.emplace_back(at - textFrom, wholeLines_[k].second);
        at += wholeLines_[k].second + 2;
    }
    if (at != fileText_->size())
        return;
    kept.linesOut = static_cast<int>(lines);
    kept.blankRun = blankRun - kept.blankRun;
    keptBlanks_.push_back(std::move(kept));
}

void WordExport::writeKeptBlank(const KeptBlank& kept)
{
    startElement(element::BlankFull, 4);
    const std::size_t at = fileText_->size();
    fileText_->append(kept.text);
    for (const auto& [start, size] : kept.lines)
        wholeLines_.emplace_back(at + start, size);
    linesOut += kept.linesOut;
    blankRun += kept.blankRun;
}

void WordExport::layoutSwitch(int requested)
{
    auto closeCell = [&] {
        appendRaw(starts_->cell);
        appendRaw("{\\cell}");
    };
    auto closeRow = [&] {
        appendRaw(starts_->cell);
        appendRaw("{\\row}");
    };
    if (layoutState == 0) {
        if (requested == 1 || requested == 2)
            appendRaw(kRowDefinition);
        if (requested == 2)
            closeCell();
    } else if (layoutState == 1) {
        if (requested == 0 || requested == 1) {
            closeCell();
            closeCell();
            closeRow();
        } else if (requested == 2) {
            closeCell();
        }
    } else if (layoutState == 2) {
        if (requested == 0 || requested == 1) {
            closeCell();
            closeRow();
        }
    }
    layoutState = requested;
}


const std::string& WordExport::specNoteStart() const { return styles_.specNoteStart(); }

const std::string& WordExport::paragraphStart(int level) const { return styles_.paragraphStart(level); }

void WordExport::beginElement(int code, int /*first*/)
{
    switch (code) {
    case 0:
    case element::BlankPart:
        if (layoutState == 2 && currentElement == element::SpecNote)
            appendRaw(specNoteStart());
        else if (layoutState == 2 && !outline_ && isLevel(currentElement))
            appendRaw(paragraphStart(currentElement));
        else
            // Headings and titles have no paragraph style of their own here.
            appendRaw(starts_->plain);
        return;
    case element::SpecNote:
        appendRaw(specNoteStart());
        return;
    case element::Part:
        appendRaw(starts_->part);
        return;
    case element::RixTitle:
        appendRaw(starts_->title);
        return;
    case element::CscTitle:
        appendRaw(starts_->titleSecond);
        return;
    case element::Option:
        appendRaw(starts_->option);
        return;
    case element::BlankFull:
        appendRaw(starts_->blank);
        return;
    default:
        if (isLevel(code))
            appendRaw(paragraphStart(code));
        return;
    }
}

void WordExport::endOfSection(std::string& out)
{
    if (options_.sendEndOfSectionBold)
        out += "\\b ";
    out += french ? "FIN DE SECTION" : "END OF SECTION";
}

// ---- characters and attributes ------------------------------------------

const std::string& WordExport::charText(unsigned char c) const
{
    static const std::string tab(kTabWord);
    if (c == static_cast<unsigned char>(kHeaderTabMark))
        return tab;
    // Upper-case the letters, not the control words around them.
    if (options_.articleUppercase && inTitleGroup())
        return chars_.text(static_cast<unsigned char>(oemUpper(static_cast<char>(c))));
    return chars_.text(c);
}

std::string WordExport::translateChar(unsigned char c) { return charText(c); }

// charText from the fixed slots, without a look at the table's strings.
void WordExport::appendChar(std::string& out, unsigned char c)
{
    const bool upper = options_.articleUppercase && inTitleGroup();
    const CharCodes::Code& code = (upper ? codes_.upperCodes : codes_.codes)[c];
    out.append(code.bytes, code.size);
}

namespace {

// Appends the character text of text's bytes up to the first one stops
// marks (none when null). same marks the bytes that are written as
// themselves and are no stop: they go out as runs.
// Returns how many bytes it took.
template <class Codes>
[[gnu::always_inline]] inline std::size_t appendCodes(std::string& out, std::string_view text, const Codes& codes, const ByteRun& same,
                        const std::array<bool, 256>* stops)
{
    std::size_t from = 0;
    std::size_t i = 0;
    for (;;) {
        i = same.end(text, i);
        if (i == text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (stops && (*stops)[c]) break;
        out.append(text.data() + from, i - from);
        out.append(codes[c].bytes, codes[c].size);
        from = ++i;
    }
    out.append(text.data() + from, i - from);
    return i;
}

} // namespace

void WordExport::appendChars(std::string& out, std::string_view text)
{
    const bool upper = options_.articleUppercase && inTitleGroup();
    appendCodes(out, text, upper ? codes_.upperCodes : codes_.codes, upper ? codes_.upperPlainRun : codes_.plainRun,
                nullptr);
}

// A run is read once: its stop and each byte's text found in the same pass.
std::size_t WordExport::appendCharsUntil(std::string& out, std::string_view text, const std::array<bool, 256>& stops)
{
    const bool upper = options_.articleUppercase && inTitleGroup();
    // The bytes written as themselves less the stops, made again only when
    // the stops or the case change (seldom: an export asks for one or two).
    if (&stops != runStops_ || upper != runUpper_) {
        const auto& plain = upper ? codes_.upperPlain : codes_.plain;
        std::array<bool, 256> runPlain{};
        for (std::size_t c = 0; c < runPlain.size(); ++c) runPlain[c] = plain[c] && !stops[c];
        runPlain_ = ByteRun(runPlain);
        runStops_ = &stops;
        runUpper_ = upper;
    }
    return appendCodes(out, text, upper ? codes_.upperCodes : codes_.codes, runPlain_, &stops);
}

std::string WordExport::emphasisFor(int elementCode) const
{
    int bold = 0;
    int underlined = 1;
    switch (elementCode) {
    case element::RixTitle:
    case element::CscTitle:
        bold = options_.articleBold;
        underlined = options_.articleUnderlined;
        break;
    case element::Part:
        bold = options_.partNameBold;
        underlined = options_.partNameUnderlined;
        break;
    case element::SpecNote:
        bold = options_.specNoteBold;
        underlined = options_.specNoteUnderlined;
        break;
    default:
        break;
    }
    if (bold && underlined)
        return "\\b\\ul ";
    if (bold)
        return "\\b ";
    if (underlined)
        return "\\ul ";
    return "";
}

unsigned char WordExport::changeAttributes(std::string& out, unsigned char previous, unsigned char next, int /*flush*/)
{
    if (previous == next)
        return next;
    const bool ulOff = (previous & AttrUnderline) && !(next & AttrUnderline);
    const bool boldOff = (previous & AttrBold) && !(next & AttrBold);
    const bool ulOn = !(previous & AttrUnderline) && (next & AttrUnderline);
    const bool boldOn = !(previous & AttrBold) && (next & AttrBold);
    if (ulOff) {
        if (currentElement != element::SpecNote)
            out += "\\ul0 ";
        else if (options_.specNoteBold && options_.specNoteUnderlined)
            out += "\\ul0\\b0 ";
        else if (options_.specNoteBold)
            out += "\\b0 ";
        else if (options_.specNoteUnderlined)
            out += "\\ul0 ";
    }
    if (boldOff)
        out += "\\b0 ";
    // The text so far is not flushed as a line of its own here: the caller may
    // still hold the element's opening words, which would then follow it.
    if (ulOn)
        out += emphasisFor(currentElement);
    if (boldOn)
        out += "\\b ";
    return next;
}

void WordExport::beginElementText(std::string& out, unsigned char attribute, int code)
{
    if (attribute != 254)
        out += "{";
    if (code == element::Part) {
        if (attribute != 0) {
            if (outline_)
                out += "\\ls1\\ilvl0";
            if (!secondFormat)
                noTrailingBlank_ = true;
        }
        // The blank ends the size word before text that may start with a digit.
        out += starts_->size1Text;
    } else if (code == element::SpecNote) {
        out += starts_->noteText;
    } else if (code == element::Option) {
        out += starts_->size1Text;
    } else if (code > 0) {
        out += starts_->size3Text;
    }
}

unsigned char WordExport::endElementText(std::string& out, unsigned char attribute)
{
    out.push_back('}');
    if (openBraces_ > 0)
        out.append(static_cast<std::size_t>(openBraces_), '}');
    openBraces_ = 0;
    return attribute;
}

void WordExport::finishLineText(std::string& out)
{
    if (noTrailingBlank_)
        noTrailingBlank_ = false;
    else
        out.push_back(' ');
}

// ---- breaks ----------------------------------------------------------------

void WordExport::lineBreakHook(std::string& out, int /*lineNumber*/)
{
    if (!secondFormat)
        out += starts_->lineBreak;
}

void WordExport::indent(std::string& out, int /*width*/)
{
    if (outline_)
        noTrailingBlank_ = true;
    else
        out += "\\tab";
}

// In the second page layout a heading or title line must not end in the blank
// the line text leaves, or the word processor starts a line of its own.
void WordExport::trimHeadingBlank()
{
    const int type = groupType();
    if (!currentStrings || !isHeadingGroup(type))
        return;
    auto& lines = currentStrings->lines;
    if (lines.empty())
        return;
    std::size_t index = lines.size() - 1;
    if (lines[index].empty() && index > 0)
        --index;
    const auto blank = lines[index].rfind(' ');
    if (blank == std::string::npos || blank < 1)
        return;
    const bool title = type != MetaPart;
    if (!title && outline_)
        return;
    std::string line(lines[index]);
    if (title && outline_ && settings_.layoutChoice == 2)
        eraseTrailingBlanks(line);
    else
        line.erase(blank, 1);
    lines.replace(index, line);
}

void WordExport::hardBreak(std::string& out)
{
    if (secondFormat)
        trimHeadingBlank();
    if (!pendingPrefix_.empty()) {
        out += pendingPrefix_;
        pendingPrefix_.clear();
    }
    out += "\\par";
}

void WordExport::lineBreak(std::string& out)
{
    if (outline_ || settings_.layoutChoice == 2)
        return;
    hardBreak(out);
    out += "\n{";
    ++openBraces_;
    if (currentElement == element::SpecNote)
        out += specNoteStart();
    else
        out += isLevel(currentElement) ? paragraphStart(currentElement) : starts_->plain;
    pendingPrefix_.clear();
    pendingPrefix_ += starts_->size3Text;
}

// In flowing text the heading's group opens with its text and closes at its
// end; the group opened before the heading would never be closed.
void WordExport::partHeadingHook(std::string& out)
{
    if (out == "{")
        out.clear();
}

void WordExport::partTitleFormat(std::string& out)
{
    if (outline_)
        out += "\\ls1\\ilvl1";
    out += settings_.textFont + settings_.size1Text;
    if (secondFormat && outline_)
        out += std::string(options_.articleBold ? "\\b" : "") + (options_.articleUnderlined ? "\\ul" : "");
    else if (!secondFormat && options_.articleBold)
        out += "\\b";
    out += secondFormat ? rtfWord("\\tx", styles_.titleTab()) : settings_.titleTab;
    out += " ";
}

void WordExport::endParagraph() { appendRaw("\\par"); }

void WordExport::blankParagraph(int /*code*/)
{
    ++blankRun;
    const int current = currentElement;
    auto group = [&](unsigned char attribute, int elementCode) {
        KeptBuffer kept(unitScratch_);
        std::string& t = kept.text;
        beginElementText(t, attribute, elementCode);
        hardBreak(t);
        endElementText(t, 255);
        appendLine(t);
    };
    if (current == element::CscTitle || current == element::RixTitle || current == element::SpecNote) {
        group(255, current);
    } else if (current == element::Part) {
        group(0, current);
    } else if (current == element::Option || current > 0 || current == element::Document) {
        if (layoutState == 2)
            group(255, current);
        else
            appendRaw("{\\par}");
    }
}

// ---- typed numbers ---------------------------------------------------------

void WordExport::removeFirstWord(std::string& out) const
{
    std::string word;
    out.erase(0, firstWordSkipBlanks(word, out));
}

void WordExport::finishTitleText(std::string& out)
{
    if (outline_) {
        removeFirstWord(out);
        if (!settings_.altFontName.empty())
            out.insert(0, " ");
        ++blankLinesToSkip;
        if (settings_.layoutChoice == 2) {
            eraseLeadingBlanks(out);
            out.insert(0, "\\tab ");
        }
        return;
    }
    if (secondFormat && settings_.layoutChoice == 2) {
        std::string number;
        const std::size_t after = firstWord(number, out);
        const auto dot = number.find('.');
        if (dot != std::string::npos && dot + 2 == number.size() && dot > 0
            && std::all_of(number.begin(), number.begin() + static_cast<std::ptrdiff_t>(dot),
                           [](char c) { return c >= '0' && c <= '9'; })
            && number[dot + 1] >= '0' && number[dot + 1] <= '9')
            number.insert(dot + 1, "0");
        std::string rest = out.substr(after);
        eraseLeadingBlanks(rest);
        out = number + "\\tab " + rest;
    } else if (!settings_.altFontName.empty()) {
        const auto blank = out.find(' ');
        if (blank != std::string::npos && (blank + 1 >= out.size() || out[blank + 1] != ' '))
            out.insert(blank, " ");
    }
    if (secondFormat)
        out.insert(0, std::string(options_.articleBold ? "\\b" : "") + (options_.articleUnderlined ? "\\ul" : "") + " ");
}

void WordExport::finishPartText(std::string& out)
{
    std::string number;
    if (outline_) {
        const std::size_t after = extractPartNumber(number, out, french != 0, false, false);
        out.erase(0, after);
        eraseTrailingBlanks(out);
        ++blankLinesToSkip;
        if (settings_.layoutChoice == 2) {
            out.erase(std::remove(out.begin(), out.end(), '-'), out.end());
            eraseLeadingBlanks(out);
            out.insert(0, "\\tab ");
        }
        return;
    }
    if (settings_.layoutChoice == 2) {
        const std::size_t after = extractPartNumber(number, out, french != 0, true, false);
        if (after > 0)
            out = number + "\\tab " + out.substr(after);
    }
}

int WordExport::finishText(std::string& out)
{
    switch (groupType()) {
    case MetaCSCTtl:
    case MetaRixTtl:
        finishTitleText(out);
        break;
    case MetaPart:
        finishPartText(out);
        break;
    case MetaSpecNote:
        if (outline_)
            ++blankLinesToSkip;
        break;
    case MetaPara:
        if (outline_) {
            removeFirstWord(out);
            ++blankLinesToSkip;
        }
        break;
    default:
        break;
    }
    return outline_ ? 1 : 0;
}

} // namespace tamrin
