#include "master/tree/Para.h"

#include "master/tree/CalsTable.h"
#include "master/tree/DeferredMeasures.h"
#include "master/parser/ElementTable.h"
#include "master/layout/LayoutEngine.h"
#include "master/parser/SGMLParser.h"

#include "master/tree/TagContent.h"
#include "platform/DecimalText.h"

#include <algorithm>
#include <charconv>

namespace tamrin {

namespace {

void eraseAll(std::string& s, std::string_view what)
{
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

// Appends c to s unless it is a blank (or line break) at the start or after one.
void appendCollapsed(std::string& s, char c)
{
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (c == ' ' && (s.empty() || s.back() == ' ')) return;
    s.push_back(c);
}

void dropTrailingBlank(std::string& s)
{
    if (!s.empty() && s.back() == ' ') s.pop_back();
}

// Blanks (and line breaks) at either end dropped and every run inside cut to one.
std::string collapsedBlanks(std::string_view text)
{
    std::string s;
    for (char c : text) appendCollapsed(s, c);
    dropTrailingBlank(s);
    return s;
}

// The record's text collapsed so (a title as it is shown and compared),
// written over out: its storage is reused from title to title.
void collapseRecordText(const LineRecord& record, std::string& out)
{
    const int n = std::min(record.count, record.capacity());
    out.clear();
    for (int i = 0; i < n; ++i) appendCollapsed(out, record.cells[static_cast<std::size_t>(i)].ch);
    dropTrailingBlank(out);
}

std::string withoutBlanks(std::string_view text)
{
    std::string s;
    for (char c : text)
        if (c != ' ') s.push_back(c);
    return s;
}

// The texts of one language of an element as the master writes them, in
// order, inserted and deleted runs alike.
void appendWrittenText(const Tag& tag, int language, std::string& out)
{
    if (!tag.children()) return;
    for (const TreeChild& child : *tag.children()) {
        if (child.text) {
            out += child.text->view();
        } else if (child.tag) {
            const int n = child.tag->tagNumber();
            if ((n == el::Eng && language == 1) || (n == el::Fr && language == 0)) continue;
            appendWrittenText(*child.tag, language, out);
        }
    }
}

// A title without its change marks. The layout joins the marks to the words
// beside them with blanks the master never wrote ("MOCK- <ins> UPS </ins>"
// for MOCK-<INS>UPS</INS>): where the title's written text has the same
// characters, its own blanks are kept; otherwise the marks are only taken out.
std::string unmarkedTitle(std::string laidOut, const Tag& title, int language)
{
    for (std::string_view m : {"<ins>", "</ins>", "<del>", "</del>"}) eraseAll(laidOut, m);
    const std::string unmarked = collapsedBlanks(laidOut);
    std::string written;
    appendWrittenText(title, language, written);
    written = collapsedBlanks(written);
    return withoutBlanks(written) == withoutBlanks(unmarked) ? written : unmarked;
}

} // namespace

Para::Para(SGMLParser& parser, int number, Para* parent, const NumberingRecord& numbering, int value,
           SectionReferenceMaps* maps)
    : Para(parser, number, parent, numbering, value, maps, NoContent{})
{
    readContent();
}

Para::Para(SGMLParser& parser, int number, Para* parent, const NumberingRecord& numbering, int value,
           SectionReferenceMaps* maps, NoContent)
    : Tag(parser, parent, true, Plain{}), maps_(parent ? parent->referenceMaps() : maps)
{
    number_ = number;
    owner_ = this;
    if (number >= el::General && number <= el::Executio)
        partNumber_ = number - el::General + 1;
    else if (parent)
        partNumber_ = parent->partNumber();

    numbering_ = numbering;
    numbering_.styleKind = 0;
    if (numbering_.depth + 1 >= NumberingRecord::kItems) {
        // The record holds ten levels; deeper paragraphs share the last one.
        parser.log().traceLine("   NOTE: Paragraph nesting deeper than 9 levels; numbered at level 9.");
        numbering_.depth = NumberingRecord::kItems - 1;
    } else {
        ++numbering_.depth;
    }
    numbering_.items[static_cast<std::size_t>(numbering_.depth)] = value;
    noteCurrentParagraph();

    if (number >= el::SpecNote && number <= el::Infosht) {
        englishTitle_ = std::make_unique<Text>("SPEC NOTE");
        frenchTitle_ = std::make_unique<Text>("REDACTEUR");
    }
}

Para::~Para()
{
    // Dropped while reading: what is left to the layout is done while the tree is whole.
    if (DeferredMeasures* later = measuresDeferredHere()) later->runAll();
}

void Para::measureNow()
{
    if (deferred_) deferred_->settle(*this);
}

std::unique_ptr<Para> makeParagraph(SGMLParser& parser, int n, Para* parent, const NumberingRecord& numbering,
                                    int value, SectionReferenceMaps* maps)
{
    if (n >= el::General && n <= el::Executio) return std::make_unique<Part>(parser, n, parent, numbering, value, maps);
    if (n == el::SubPara) return std::make_unique<SubPara>(parser, n, parent, numbering, value, maps);
    if (n >= el::SpecNote && n <= el::Infosht)
        return std::make_unique<SpecNote>(parser, n, parent, numbering, n - el::SpecNote, maps);
    if (n == el::Para) return std::make_unique<Para>(parser, n, parent, numbering, value, maps);
    return nullptr;
}

namespace {

// A PART's articles are listed with their titles for the article-title
// replacement; paragraphs inside articles are not articles.
void noteArticle(SectionReferenceMaps* maps, int partElement, Para& article)
{
    if (!maps || !maps->filed || partElement < el::General || partElement > el::Executio) return;
    const auto titleOf = [](const Text* t) { return t ? std::string(t->view()) : std::string("<unknown"); };
    maps->articles[static_cast<std::size_t>(partElement - el::General)].push_back(
        {titleOf(article.englishTitle()), titleOf(article.frenchTitle()), &article});
}

} // namespace

bool Para::keepChild(std::unique_ptr<Para> child)
{
    if (!child->children()) child->measureNow();
    if (!child->children() && !child->englishTitle() && !child->frenchTitle()) return false;
    addStatisticsTo(block_, *child);
    appendChild(std::move(child));
    return true;
}

void Para::readTitle(int number)
{
    readingTitle_ = true;
    titles_.push_back(std::make_unique<Tag>(*parser_, number, this, false));
    readingTitle_ = false;
    const int which = static_cast<int>(titles_.size() - 1) * 2 + (insertMarks_ || deleteMarks_ ? 1 : 0);
    if (DeferredMeasures* later = measuresDeferredHere()) {
        deferred_ = later;
        ++deferredTitles_;
        later->defer(*this, which);
    } else {
        measureDeferred(which);
    }
}

void Para::measureDeferred(int which)
{
    if (deferredTitles_ > 0 && --deferredTitles_ == 0) deferred_ = nullptr;
    Tag& title = *titles_[static_cast<std::size_t>(which / 2)];
    BorrowedRecord borrowed(parser_->engine());
    LineRecord& work = borrowed.record();
    for (int language = 0; language < 2; ++language) {
        layoutIntoBuffer(title, work, language, headerOnlyCallback);
        if (work.count < 1) continue;
        thread_local std::string plain;
        collapseRecordText(work, plain);
        auto& marked = language == 0 ? englishMarkedTitle_ : frenchMarkedTitle_;
        if (which & 1) {
            marked = std::make_unique<Text>(std::string_view(plain));
            plain = unmarkedTitle(std::move(plain), title, language);
        }
        (language == 0 ? englishTitle_ : frenchTitle_) = std::make_unique<Text>(std::string_view(plain));
    }
}

void Para::readContent()
{
    int counter = 0; // paragraphs and sub-paragraphs share one numbering
    // A tag too deep makes nothing; its text stays here.
    const bool made = readTagsToEnd(true, [&](int n) {
        if (n == el::Title || n == el::Tblttl) {
            readTitle(n);
            return true;
        }
        if (n == el::Para || n == el::SubPara) {
            ++counter;
            auto child = makeParagraph(*parser_, n, this, numbering_, counter);
            Para* article = child.get();
            if (!keepChild(std::move(child))) {
                --counter; // an empty paragraph takes no number
                return false;
            }
            if (n == el::Para && maps_ && maps_->filed) {
                article->measureNow();
                noteArticle(maps_, tagNumber(), *article);
            }
            return true;
        }
        if (n >= el::SpecNote && n <= el::Snsuppor) {
            auto note = makeParagraph(*parser_, n, this, numbering_, 0);
            addStatisticsTo(block_, *note);
            appendChild(std::move(note));
            return true;
        }
        if (n == el::TextEl) {
            auto text = std::make_unique<Tag>(*parser_, n, this, true);
            if (!text->children()) return false;
            accumulate(block_[SectionStatistics::AllElements], block_[SectionStatistics::TextElements], *text);
            appendChild(std::move(text));
            return true;
        }
        if (n == el::Table || n == el::Tgroup) {
            // Tables are laid out by their own classes; the paragraph's
            // statistics do not count them as marked elements.
            std::unique_ptr<Tag> table =
                n == el::Table ? makeTable(*parser_, n, this) : std::make_unique<TGroup>(*parser_, n, this);
            table->setPrivPub(privpub::NotCounted);
            if (n == el::Table)
                addStatisticsTo(block_, *table);
            else
                accumulate(block_[SectionStatistics::AllElements], block_[SectionStatistics::Tables], *table);
            appendChild(std::move(table));
            return true;
        }
        return createChild(n);
    });
    if (!made) children_.reset();
}

std::string Para::numberText() const { return numberTextOf(numbering_); }

void Para::noteCurrentParagraph() const
{
    std::string& current = parser_->currentParagraph();
    writeNumberText(numbering_, current);
    if (current.size() > 30) current.resize(30);
}

std::string numberTextOf(const NumberingRecord& r)
{
    std::string s;
    writeNumberText(r, s);
    return s;
}

void writeNumberText(const NumberingRecord& r, std::string& out)
{
    const int d = std::min(r.depth, NumberingRecord::kItems - 1);
    if (d <= 0) {
        switch (r.items[0]) {
        case 0: out = "SpecNote"; return;
        case 1: out = "GENERAL"; return;
        case 2: out = "PRODUCTS"; return;
        case 3: out = "EXECUTION"; return;
        default: out = "UNKNOWN"; return;
        }
    }
    // Written in place: this runs for every paragraph read and put out.
    char text[NumberingRecord::kItems * 12];
    char* at = text;
    for (int k = 0; k <= d; ++k) {
        if (k) *at++ = '.';
        const int v = r.items[static_cast<std::size_t>(k)];
        if (v >= 0 && v < 10) {
            *at++ = static_cast<char>('0' + v);
        } else if (v >= 10 && v < 100) {
            *at++ = static_cast<char>('0' + v / 10);
            *at++ = static_cast<char>('0' + v % 10);
        } else if (v < 100) {
            at = std::to_chars(at, text + sizeof text, v).ptr;
        } else {
            *at++ = 'X';
            *at++ = 'X';
        }
    }
    out.assign(text, at);
}

std::string Para::shortNumber() const
{
    return shortNumberOf(numbering_.items[static_cast<std::size_t>(numbering_.depth)]);
}

std::string shortNumberOf(int item)
{
    if (item < 0) return "." + decimalText(item) + " ";
    // ".N " or ".NN ": made in place, once for every sub-paragraph put out.
    const int n = std::min(item, 99);
    char text[4] = {'.'};
    char* at = text + 1;
    if (n >= 10) *at++ = static_cast<char>('0' + n / 10);
    *at++ = static_cast<char>('0' + n % 10);
    *at++ = ' ';
    return std::string(text, at);
}

int Para::firstIndent() const
{
    const int d = numbering_.depth;
    const int v = numbering_.items[static_cast<std::size_t>(d)];
    if (v == 0) return 22;
    if (d == 0) return 1;
    if (d == 1) return 53;
    return d * 5 + 12;
}

int Para::nextIndent() const
{
    const int d = numbering_.depth;
    const int v = numbering_.items[static_cast<std::size_t>(d)];
    return firstIndent() + (d == 2 && v > 0 ? 5 : 0);
}

int Para::spaceBefore() const
{
    const int d = numbering_.depth;
    const auto item = [this](int k) { return numbering_.items[static_cast<std::size_t>(k)]; };
    if (d == 0) return item(0) != 0 ? 2 : 1;
    if (d == 1) return item(1) != 0 ? 3 : 1;
    if (d == 2) return 1;
    return item(d) == 0 ? 1 : 0;
}

void Para::setTitles(const Text* english, const Text* french)
{
    englishTitle_ = std::make_unique<Text>(english ? english->view() : std::string_view());
    frenchTitle_ = std::make_unique<Text>(french ? french->view() : std::string_view());
}

} // namespace tamrin
