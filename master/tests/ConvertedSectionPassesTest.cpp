// The text passes run on what the program reads most: sections converted
// from a master. A generated master of a few hundred sections, shaped like a
// published one, is converted in English and in French, and every section
// goes through the meta list, the writer, the HTML page, the compare, the
// reference and search passes and a replace.
#include "master/parser/CharacterEntities.h"
#include "master/testing/ConvertedCorpus.h"
#include "master/testing/GeneratedMaster.h"
#include "platform/FixedField.h"
#include "sectiontext/export/HTMLExport.h"
#include "sectiontext/export/QuillonExport.h"
#include "sectiontext/export/RtfSectionExport.h"
#include "sectiontext/export/SectionHtmlPage.h"
#include "sectiontext/export/WordExport.h"
#include "sectiontext/meta/CompileMetaDataReferences.h"
#include "sectiontext/meta/CompileMetaDataStrings.h"
#include "sectiontext/meta/HyperlinkMetaDataReferences.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/meta/MetaListDump.h"
#include "sectiontext/meta/TextMatch.h"
#include "sectiontext/meta/UpdateMetaDataStrings.h"
#include "sectiontext/util/ByteRun.h"
#include "sectiontext/testing/MetaListCompare.h"
#include "sectiontext/testing/PlainComparedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tamrin {
namespace {

struct ConvertedSection {
    std::string text;
    int language = 0;
    std::vector<std::string> titles; // the articles' titles as the master writes them (entities kept)
};

std::vector<std::string> articleTitles(const std::string& section, int language)
{
    std::vector<std::string> titles;
    const std::string open = language == 1 ? "<fr>" : "<eng>";
    const std::string close = language == 1 ? "</fr>" : "</eng>";
    for (std::size_t at = section.find("<para><title>"); at != std::string::npos;
         at = section.find("<para><title>", at + 1)) {
        const std::size_t from = section.find(open, at) + open.size();
        titles.push_back(section.substr(from, section.find(close, from) - from));
    }
    return titles;
}

std::vector<ConvertedSection> buildCorpus()
{
    std::vector<ConvertedSection> corpus;
    for (testing::ConvertedSection& s : testing::convertedCorpus(160, 35))
        corpus.push_back({std::move(s.text), s.language, articleTitles(s.element, s.language)});
    return corpus;
}

const std::vector<ConvertedSection>& corpus()
{
    static const std::vector<ConvertedSection> c = buildCorpus();
    return c;
}

std::string where(const ConvertedSection& s, std::size_t k)
{
    return (s.language ? "French section " : "English section ") + std::to_string(k) + ": " +
           s.text.substr(51, 30);
}

bool isTitle(const DocMeta& r) { return r.type == MetaRixTtl || r.type == MetaCSCTtl; }

// Text without what the layout puts between words: blanks, hard spaces, line
// joins and the mark of a word broken at a line end.
std::string letters(std::string_view text)
{
    std::string s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 4) == "<br>") {
            i += 3;
        } else if (text.substr(i, 6) == "&nbsp;") {
            i += 5;
        } else if (text[i] != ' ' && text[i] != '\xB0' && text[i] != '\xB8' && text[i] != '\xFF') {
            s += text[i];
        }
    }
    return s;
}

// The meta list's dump with attribute lines as far as they mark anything
// (a re-wrapped record keeps no empty attribute lines at its end).
std::string unitsOf(const MyMetaList& list)
{
    std::string dump = dumpMetaList(list), out;
    for (std::size_t at = 0; at < dump.size();) {
        const std::size_t end = dump.find('\n', at) + 1;
        std::string line = dump.substr(at, end - at);
        at = end;
        if (line.rfind("  attributes: \"", 0) == 0) {
            std::string marks = line.substr(15, line.size() - 17);
            while (marks.size() >= 4 && marks.compare(marks.size() - 4, 4, "<br>") == 0) marks.resize(marks.size() - 4);
            if (marks.find_first_not_of(" <br>") == std::string::npos) continue;
            line = "  attributes: \"" + marks + "\"\n";
        }
        out += line;
    }
    return out;
}

std::string oem(std::string_view sgmlText)
{
    std::string out;
    expandEntities(out, sgmlText, nullptr);
    return out;
}

TEST(ConvertedSections, CorpusHoldsSectionsInBothLanguages)
{
    ASSERT_GE(corpus().size(), 300u);
    // Every section of the master, once in each language.
    EXPECT_EQ(corpus().size(), 2 * testing::masterSectionElements(testing::generatedMaster(160, 35)).size());
    std::size_t titles = 0;
    for (const ConvertedSection& s : corpus()) titles += s.titles.size();
    EXPECT_GE(titles, corpus().size() * 6);
}

// Every article title is one unit with all its words, whatever its lines;
// the lead text beside it is a paragraph, never table lines.
TEST(ConvertedSections, EveryTitleIsOneUnitAndItsLeadTextAParagraph)
{
    std::size_t leads = 0, multiLine = 0;
    for (std::size_t k = 0; k < corpus().size(); ++k) {
        const ConvertedSection& s = corpus()[k];
        const auto list = buildSectionMetaList(s.text);
        ASSERT_TRUE(list) << where(s, k);
        std::vector<const DocMeta*> titles;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const DocMeta& r = *list->records[i];
            if (r.type == MetaTable) {
                EXPECT_EQ(r.text.find("Refer to Section"), std::string::npos) << where(s, k);
            }
            if (!isTitle(r)) continue;
            titles.push_back(&r);
            if (r.text.find("<br>") != std::string::npos) ++multiLine;
            // What stands beside the title: placeholders for its empty
            // right parts, then paragraphs or a spec note.
            std::size_t next = i + 1;
            while (next < list->size() && list->records[next]->type == MetaBlnkPart &&
                   list->records[next]->text.empty())
                ++next;
            ASSERT_LT(next, list->size());
            const DocMeta& beside = *list->records[next];
            EXPECT_TRUE(beside.type == MetaPara || beside.type == MetaSpecNote || beside.type == MetaTable ||
                        beside.type == MetaBlnkFull)
                << where(s, k) << " after " << r.text;
            if (beside.type == MetaPara && beside.number.empty()) ++leads;
        }
        ASSERT_EQ(titles.size(), s.titles.size()) << where(s, k);
        for (std::size_t t = 0; t < titles.size(); ++t) {
            EXPECT_EQ(titles[t]->number.substr(0, 2), std::string(1, titles[t]->number[0]) + ".") << where(s, k);
            EXPECT_EQ(letters(titles[t]->text), letters(oem(s.titles[t]))) << where(s, k);
        }
    }
    EXPECT_GT(leads, corpus().size());
    EXPECT_GT(multiLine, corpus().size());
}

// Every section written anew (no line copied from the stored text) reads
// back to the same meta list.
TEST(ConvertedSections, WrittenAnewReadsBackToTheSameMetaList)
{
    for (std::size_t k = 0; k < corpus().size(); ++k) {
        const ConvertedSection& s = corpus()[k];
        const auto list = buildSectionMetaList(s.text);
        ASSERT_TRUE(list);
        QuillonExport writer(*list, list->formatKind);
        writer.run();
        std::string text(s.text.substr(0, s.text.find('\n') + 1));
        for (std::string_view r : writer.output->lines) (text += r) += "\r\n";
        const auto again = buildSectionMetaList(text);
        ASSERT_TRUE(again);
        ASSERT_EQ(dumpMetaList(*again), dumpMetaList(*list)) << where(s, k);
    }
}

// The corpus sections, and the first of them with two more paragraph lines:
// every byte a line can hold, then the same with a fill-in after it.
std::vector<std::string> textsWithEveryByte()
{
    std::vector<std::string> texts;
    for (const ConvertedSection& s : corpus()) texts.push_back(s.text);
    std::string everyByte = "\x02";
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != '\r') everyByte += static_cast<char>(b);
    std::string mixed = texts.front();
    const std::size_t paragraph = mixed.find("\r\n\x01");
    EXPECT_NE(paragraph, std::string::npos);
    if (paragraph == std::string::npos) return texts;
    mixed.insert(mixed.find("\r\n", paragraph + 2) + 2, everyByte + "\r\n" + everyByte + " [______] end \x03 empty\x03\r\n");
    texts.push_back(mixed);
    return texts;
}

// Where two exports' lines first differ, or empty when they are the same.
std::string firstDifference(const LineList& fast, const LineList& plain)
{
    for (std::size_t n = 0; n < std::min(fast.size(), plain.size()); ++n)
        if (fast[n] != plain[n])
            return "line " + std::to_string(n) + ": " + std::string(fast[n]) + " | " + std::string(plain[n]);
    return fast.size() == plain.size() ? std::string() : "line counts differ";
}

// The list read through views of the text, its indents counted rather than
// written out, is the list of the plain reading: every record and field, with
// and without attribute texts.
TEST(ConvertedSections, MetaListReadThroughViewsEqualsThePlainReading)
{
    long records = 0;
    long indented = 0;
    for (std::size_t k = 0; k < corpus().size(); ++k) {
        const ConvertedSection& s = corpus()[k];
        for (const bool attributes : {true, false}) {
            const auto fast = testing::builtMetaList(s.text, true, attributes);
            const auto plain = testing::builtMetaList(s.text, false, attributes);
            ASSERT_GT(plain->metaList->size(), 5u) << where(s, k);
            ASSERT_EQ(testing::listDifference(*fast->metaList, *plain->metaList), "") << where(s, k);
            records += static_cast<long>(plain->metaList->size());
            for (const auto& r : plain->metaList->records)
                indented += (!r->text.empty() && r->text[0] == ' ') || (!r->attributeText.empty() && r->attributeText[0] == ' ');
        }
    }
    EXPECT_GT(records, 100L * static_cast<long>(corpus().size()));
    EXPECT_GT(indented, 0L);
}

// A list kept from section to section, its records reused after a page was
// made of them, is the list built afresh, field by field, and gives the same
// page: every section, taken in order and then backwards.
TEST(ConvertedSections, AKeptListIsTheFreshListAndGivesItsPage)
{
    MyMetaList kept;
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < corpus().size(); ++k) order.push_back(k);
    for (std::size_t k = corpus().size(); k-- > 0;) order.push_back(k);
    for (const std::size_t k : order) {
        const ConvertedSection& s = corpus()[k];
        const auto fresh = buildSectionMetaList(s.text);
        ASSERT_TRUE(fresh) << where(s, k);
        ASSERT_TRUE(buildSectionMetaList(s.text, kept, true)) << where(s, k);
        ASSERT_EQ(testing::listDifference(kept, *fresh), "") << where(s, k);
        const SectionHtmlPage page = sectionHtmlPage(s.text, kept);
        const SectionHtmlPage plain = sectionHtmlPage(s.text);
        ASSERT_TRUE(page.ok && plain.ok) << where(s, k);
        ASSERT_EQ(page.lines.size(), plain.lines.size()) << where(s, k);
        for (std::size_t n = 0; n < page.lines.size(); ++n) ASSERT_EQ(page.lines[n], plain.lines[n]) << where(s, k);
    }
    EXPECT_FALSE(sectionHtmlPage("no format line", kept).ok);
}

// The page reads each run of text once, copying the bytes that stand for
// themselves and translating the rest; it gives the lines of the run found
// first and translated after: every converted section, and one with a
// paragraph line of every byte a line can hold.
TEST(ConvertedSections, HtmlPageReadingRunsOnceEqualsThePageReadingThemTwice)
{
    struct TwoPasses : HTMLExport {
        explicit TwoPasses(MyMetaList& list) : HTMLExport(list) {}
        std::size_t appendCharsUntil(std::string& out, std::string_view text,
                                     const std::array<bool, 256>& stops) override
        {
            return DocExport::appendCharsUntil(out, text, stops);
        }
    };
    const std::vector<std::string> texts = textsWithEveryByte();
    for (std::size_t k = 0; k < texts.size(); ++k) {
        auto list = buildSectionMetaList(texts[k]);
        ASSERT_TRUE(list) << k;
        HTMLExport copied(*list);
        copied.exportToList(0, 0);
        TwoPasses twoPasses(*list);
        twoPasses.exportToList(0, 0);
        ASSERT_GT(copied.output->lines.size(), 10u);
        ASSERT_EQ(firstDifference(copied.output->lines, twoPasses.output->lines), "") << "section " << k;
    }
}

// The RTF export reads each run of text once as well: the same lines as
// reading it first and translating it after, in the layout of each
// section's format, with titles upper-cased and bold, and in outline form.
TEST(ConvertedSections, RtfReadingRunsOnceEqualsReadingThemTwice)
{
    struct TwoPasses : WordExport {
        using WordExport::WordExport;
        std::size_t appendCharsUntil(std::string& out, std::string_view text,
                                     const std::array<bool, 256>& stops) override
        {
            return DocExport::appendCharsUntil(out, text, stops);
        }
    };
    const std::vector<std::string> texts = textsWithEveryByte();
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const SectionTextFormat format = readSectionFormat(texts[k]);
        ASSERT_TRUE(format.ok) << k;
        for (int variant = 0; variant < 3; ++variant) {
            SectionExportOptions options;
            options.cscPageLayout = options.cscLayout = format.formatKind == 1 ? 1 : 0;
            options.articleUppercase = options.articleBold = variant == 1 ? 1 : 0;
            options.rtfValue1 = variant == 2 ? 1 : 0;
            WordExport fast(options, format.formatKind, format.language);
            TwoPasses plain(options, format.formatKind, format.language);
            const LineList fastLines = fast.run(texts[k]);
            ASSERT_GT(fastLines.size(), 10u);
            ASSERT_EQ(firstDifference(fastLines, plain.run(texts[k])), "") << "section " << k << " variant " << variant;
        }
    }
}

// The RTF file text written as the export goes is what its kept lines make,
// in both page layouts (the second trims its headings' last blanks after
// the fact), with titles upper-cased and bold, and in outline form.
TEST(ConvertedSections, RtfFileTextWrittenAsItGoesMatchesTheKeptLines)
{
    const std::vector<std::string> texts = textsWithEveryByte();
    for (std::size_t k = 0; k < texts.size(); ++k) {
        for (int variant = 0; variant < 6; ++variant) {
            SectionExportOptions options;
            options.cscPageLayout = options.cscLayout = variant % 2;
            options.articleUppercase = options.articleBold = variant / 2 == 1 ? 1 : 0;
            options.rtfValue1 = variant / 2 == 2 ? 1 : 0;
            const RtfSectionExport kept = exportSectionToRtf(texts[k], options);
            ASSERT_TRUE(kept.ok) << kept.error;
            std::string text = "earlier\r\n";
            ASSERT_TRUE(appendSectionRtfFileText(texts[k], options, text).ok);
            ASSERT_EQ(text, "earlier\r\n" + rtfFileText(kept.lines)) << "section " << k << " variant " << variant;
        }
    }
}

// Where two texts first differ, with some of each from there, or empty when
// they are the same.
std::string firstDifference(std::string_view fast, std::string_view plain)
{
    const auto at = static_cast<std::size_t>(
        std::mismatch(fast.begin(), fast.begin() + static_cast<std::ptrdiff_t>(std::min(fast.size(), plain.size())),
                      plain.begin()).first - fast.begin());
    if (at == fast.size() && at == plain.size()) return {};
    return "byte " + std::to_string(at) + ": " + std::string(fast.substr(at, 60)) + " | " +
           std::string(plain.substr(at, 60));
}

// A blank line copied from the first one written in the same layout state
// and element is what building it anew writes: in both page layouts, in
// outline form, and with the section's end sent (blank lines after the last
// element).
TEST(ConvertedSections, RtfBlankLinesKeptAreTheBlankLinesBuiltAnew)
{
    const std::vector<std::string> texts = textsWithEveryByte();
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const SectionTextFormat format = readSectionFormat(texts[k]);
        ASSERT_TRUE(format.ok) << k;
        for (int variant = 0; variant < 6; ++variant) {
            SectionExportOptions options;
            options.cscPageLayout = options.cscLayout = variant % 2;
            options.rtfValue1 = variant / 2 == 1 ? 1 : 0;
            options.sendEndOfSection = variant / 2 == 2 ? 1 : 0;
            WordExport kept(options, format.formatKind, format.language);
            WordExport builtAnew(options, format.formatKind, format.language);
            builtAnew.keepBlankLines = false;
            std::string keptText = "earlier\r\n";
            std::string builtText = keptText;
            ASSERT_TRUE(kept.runToFileText(texts[k], keptText));
            ASSERT_TRUE(builtAnew.runToFileText(texts[k], builtText));
            ASSERT_EQ(firstDifference(keptText, builtText), "") << "section " << k << " variant " << variant;
        }
    }
}

// Paragraph and text starts taken from an earlier export with the same
// fonts and styles are the ones put together anew, whichever format,
// language and option came before.
TEST(ConvertedSections, RtfStartsKeptAreTheStartsBuiltAnew)
{
    const std::vector<std::string> texts = textsWithEveryByte();
    for (int variant = 0; variant < 8; ++variant) {
        for (std::size_t k = 0; k < texts.size(); ++k) {
            const SectionTextFormat format = readSectionFormat(texts[k]);
            ASSERT_TRUE(format.ok) << k;
            SectionExportOptions options;
            options.cscPageLayout = options.cscLayout = variant % 2;
            options.specNoteHidden = variant / 2 % 2;
            options.articleBold = variant / 4;
            WordExport kept(options, format.formatKind, format.language);
            WordExport builtAnew(options, format.formatKind, format.language);
            builtAnew.reuseStarts = false;
            std::string keptText, builtText;
            ASSERT_TRUE(kept.runToFileText(texts[k], keptText));
            ASSERT_TRUE(builtAnew.runToFileText(texts[k], builtText));
            ASSERT_EQ(firstDifference(keptText, builtText), "") << "section " << k << " variant " << variant;
        }
    }
}

// Lines built straight into the file text are the lines built apart and
// handed over: in both page layouts, in outline form, with titles upper-cased
// and bold, in the section's own font, with notes hidden and the section's
// end sent (the first lines of headings and of outline groups go apart, the
// rest in place; a pad blank at a line's end moves a line back apart).
TEST(ConvertedSections, RtfLinesBuiltInPlaceAreTheLinesBuiltApart)
{
    const std::vector<std::string> texts = textsWithEveryByte();
    long inPlaceLines = 0;
    for (int variant = 0; variant < 10; ++variant) {
        for (std::size_t k = 0; k < texts.size(); ++k) {
            const SectionTextFormat format = readSectionFormat(texts[k]);
            ASSERT_TRUE(format.ok) << k;
            SectionExportOptions options;
            options.cscPageLayout = options.cscLayout = variant % 2;
            options.rtfValue1 = variant / 2 == 1 ? 1 : 0;
            options.articleUppercase = options.articleBold = variant / 2 == 2 ? 1 : 0;
            options.fontSource = variant / 2 == 3 ? 2 : 0;
            options.specNoteHidden = options.sendEndOfSection = variant / 2 == 4 ? 1 : 0;
            struct Counted : WordExport {
                using WordExport::WordExport;
                long inPlace = 0;
                std::string* lineTarget() override
                {
                    std::string* target = WordExport::lineTarget();
                    inPlace += target ? 1 : 0;
                    return target;
                }
            };
            Counted inPlace(options, format.formatKind, format.language);
            WordExport apart(options, format.formatKind, format.language);
            inPlace.useSectionFont("Arial", 10);
            apart.useSectionFont("Arial", 10);
            apart.buildLinesInPlace = false;
            std::string inPlaceText = "earlier\r\n";
            std::string apartText = inPlaceText;
            ASSERT_TRUE(inPlace.runToFileText(texts[k], inPlaceText));
            ASSERT_TRUE(apart.runToFileText(texts[k], apartText));
            ASSERT_EQ(firstDifference(inPlaceText, apartText), "") << "section " << k << " variant " << variant;
            inPlaceLines += inPlace.inPlace;
        }
    }
    EXPECT_GT(inPlaceLines, 10000);
}

// The page built line by line into its text is the page whose lines are
// built apart and handed over, for every section and a text with every byte.
TEST(ConvertedSections, HtmlLinesBuiltInPlaceAreTheLinesBuiltApart)
{
    for (const std::string& text : textsWithEveryByte()) {
        auto list = buildSectionMetaList(text);
        ASSERT_TRUE(list);
        std::string inPlaceText = "earlier\n";
        std::string apartText = inPlaceText;
        HTMLExport inPlace(*list);
        inPlace.outputText = &inPlaceText;
        inPlace.exportToList(0, 0);
        HTMLExport apart(*list);
        apart.outputText = &apartText;
        apart.buildLinesInPlace = false;
        apart.exportToList(0, 0);
        ASSERT_GT(inPlace.linesOut, 10);
        ASSERT_EQ(inPlace.linesOut, apart.linesOut);
        ASSERT_EQ(firstDifference(inPlaceText, apartText), "") << text.substr(51, 30);
    }
}

// The page closes its elements as the framework does, with a spec note's or
// an option's mark ended, in a list of lines and written as text.
TEST(ConvertedSections, HtmlElementsClosedAsTheFrameworkClosesThem)
{
    struct FrameworkClose : HTMLExport {
        using HTMLExport::HTMLExport;
        void closeElement(int markCode) override { DocExport::closeElement(markCode); }
    };
    long marksEnded = 0;
    for (const std::string& text : textsWithEveryByte()) {
        auto list = buildSectionMetaList(text);
        ASSERT_TRUE(list);
        HTMLExport own(*list);
        own.exportToList(0, 0);
        FrameworkClose framework(*list);
        framework.exportToList(0, 0);
        ASSERT_EQ(firstDifference(own.output->lines, framework.output->lines), "") << text.substr(51, 30);
        std::string ownText;
        std::string frameworkText;
        HTMLExport ownWritten(*list);
        ownWritten.outputText = &ownText;
        ownWritten.exportToList(0, 0);
        FrameworkClose frameworkWritten(*list);
        frameworkWritten.outputText = &frameworkText;
        frameworkWritten.exportToList(0, 0);
        ASSERT_EQ(firstDifference(ownText, frameworkText), "") << text.substr(51, 30);
        marksEnded += std::count(own.output->lines.begin(), own.output->lines.end(), "</FONT>");
    }
    EXPECT_GT(marksEnded, 100);
}

// The runs of bytes the RTF export writes as they are end, in every section,
// where a byte at a time ends them, with and without the walk's stops.
TEST(ConvertedSections, RtfRunsOfPlainBytesEndWhereAByteLoopEnds)
{
    const RtfCharTable& chars = sharedRtfCharTable();
    std::array<bool, 256> plain{};
    for (int c = 0; c < 256; ++c)
        plain[static_cast<std::size_t>(c)] = chars.text(static_cast<unsigned char>(c)) == std::string(1, static_cast<char>(c));
    std::array<bool, 256> plainLessStops = plain;
    for (unsigned char stop : {'[', '\x03', '\xB8'}) plainLessStops[stop] = false;
    for (const auto& marked : {plain, plainLessStops}) {
        const ByteRun run(marked);
        for (const std::string& text : textsWithEveryByte()) {
            for (std::size_t from = 0; from < text.size();) {
                std::size_t end = from;
                while (end < text.size() && marked[static_cast<unsigned char>(text[end])]) ++end;
                ASSERT_EQ(run.end(text, from), end) << from;
                from = end + 1;
            }
        }
    }
}

// The page written straight into a text is the page's lines, each with a
// newline, after what the text held, with a fresh list and with one kept from
// section to section; a section without a page leaves the text as it was.
TEST(ConvertedSections, HtmlPageWrittenAsTextIsItsLinesJoined)
{
    MyMetaList kept;
    for (std::size_t k = 0; k < corpus().size(); ++k) {
        const SectionHtmlPage page = sectionHtmlPage(corpus()[k].text);
        ASSERT_TRUE(page.ok) << page.error;
        std::string joined = "earlier\n";
        for (std::string_view line : page.lines) (joined += line) += '\n';
        std::string text = "earlier\n";
        std::string error;
        ASSERT_TRUE(appendSectionHtmlPage(corpus()[k].text, text, error)) << error;
        ASSERT_EQ(text, joined) << where(corpus()[k], k);
        text = "earlier\n";
        ASSERT_TRUE(appendSectionHtmlPage(corpus()[k].text, kept, text, error)) << error;
        ASSERT_EQ(text, joined) << where(corpus()[k], k);
    }
    for (std::string_view refused : {std::string_view("no format line"), std::string_view()}) {
        std::string text = "kept";
        std::string error;
        EXPECT_FALSE(appendSectionHtmlPage(refused, text, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(text, "kept");
        error.clear();
        EXPECT_FALSE(appendSectionHtmlPage(refused, kept, text, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(text, "kept");
    }
}

// The HTML page shows every title whole, its lines together in the title's cell.
TEST(ConvertedSections, HtmlPageHoldsEveryWordOfEveryTitle)
{
    for (std::size_t k = 0; k < corpus().size(); ++k) {
        const ConvertedSection& s = corpus()[k];
        const SectionHtmlPage page = sectionHtmlPage(s.text);
        ASSERT_TRUE(page.ok) << page.error;
        std::string shown;
        for (std::string_view line : page.lines) {
            // The page's text: markup left out.
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (line[i] == '<' && line.substr(i, 4) != "<br>") {
                    const std::size_t close = line.find('>', i);
                    if (close == std::string::npos) break;
                    i = close;
                } else {
                    shown += line[i];
                }
            }
        }
        shown = letters(shown);
        for (const std::string& title : s.titles)
            EXPECT_NE(shown.find(letters(title)), std::string::npos) << where(s, k) << ": " << title;
    }
}

std::unique_ptr<DocExportMeta> builtMeta(const std::string& text)
{
    const SectionTextFormat format = readSectionFormat(text);
    auto meta = std::make_unique<DocExportMeta>(format.formatKind);
    meta->setText(text);
    meta->createMetaList(format.formatKind);
    meta->stateFlag = format.language == 1 ? 1 : 0;
    EXPECT_EQ(meta->buildMetaList(1), 1);
    return meta;
}

enum class UnitKind { Title, Lead, Numbered, Note, Table, None };

UnitKind kindOf(const DocMeta& r)
{
    if (isTitle(r)) return UnitKind::Title;
    if (r.type == MetaPara) return r.number.empty() ? UnitKind::Lead : UnitKind::Numbered;
    if (r.type == MetaSpecNote) return UnitKind::Note;
    if (r.type == MetaTable) return UnitKind::Table;
    return UnitKind::None;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80; }

// The stored text with one word of the record changed (its letters, as
// many): the first word of four letters or more that stands in the record's
// own lines, leaving alone the words that make a line what it is (a spec
// note's, a directive's). Empty when the record has none.
// The page reads each display line where it stands in its record; it gives
// the lines of the page that copies each line out first: every converted
// section, the line of every byte, and sections compared with the next one.
TEST(ConvertedSections, HtmlPageReadingLinesInPlaceEqualsCopyingThem)
{
    struct Copying : HTMLExport {
        explicit Copying(MyMetaList& list) : HTMLExport(list) { copyDisplayLines = true; }
    };
    auto expectSamePage = [](MyMetaList& list, const std::string& where) {
        HTMLExport inPlace(list);
        inPlace.exportToList(0, 0);
        Copying copying(list);
        copying.exportToList(0, 0);
        ASSERT_GT(inPlace.output->lines.size(), 10u) << where;
        EXPECT_EQ(firstDifference(inPlace.output->lines, copying.output->lines), "") << where;
    };
    const std::vector<std::string> texts = textsWithEveryByte();
    for (std::size_t k = 0; k < texts.size(); ++k) {
        auto list = buildSectionMetaList(texts[k]);
        ASSERT_TRUE(list) << k;
        expectSamePage(*list, "section " + std::to_string(k));
    }
    for (std::size_t k = 0; k < 12; ++k) {
        auto shown = builtMeta(texts[k + 1]);
        auto before = builtMeta(texts[k]);
        shown->compareWith(*before);
        expectSamePage(*shown->metaList, "compared " + std::to_string(k));
    }
    // The viewer's page: standard numbers marked as spans of the display lines.
    std::size_t linked = 0;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        auto list = buildSectionMetaList(texts[k]);
        ASSERT_TRUE(list) << k;
        CListRefIDElement references;
        CListStdNoElement standards;
        CompileMetaDataReferences collect(*list, &references, &standards);
        collect.exportToList(0, 1);
        HyperlinkMetaDataReferences links(*list, false, nullptr, 0, &references, &standards, corpus()[std::min(k, corpus().size() - 1)].language);
        links.exportToList(0, 1);
        for (const auto& r : list->records) linked += r->links.size();
        expectSamePage(*list, "viewer page " + std::to_string(k));
    }
    EXPECT_GT(linked, texts.size());
}

std::string withOneWordChanged(const std::string& text, const DocMeta& r)
{
    std::string word;
    for (std::size_t i = 0; i < r.text.size();) {
        std::size_t j = i;
        while (j < r.text.size() && isLetter(r.text[j])) ++j;
        word = r.text.substr(i, j - i);
        const bool kept = (i > 0 && r.text[i - 1] == '$') || word == "SPEC" || word == "NOTE" || word == "REDACTEUR";
        if (word.size() >= 4 && !kept) break;
        word.clear();
        i = j + 1;
    }
    if (word.empty() || r.sourceBegin == DocMeta::npos) return {};
    for (std::size_t at = text.find(word, r.sourceBegin); at != std::string::npos && at < r.sourceEnd;
         at = text.find(word, at + 1)) {
        if (isLetter(text[at - 1]) || isLetter(text[at + word.size()])) continue;
        std::string changed = text;
        changed.replace(at, word.size(), std::string(word.size(), 'q'));
        return changed;
    }
    return {};
}

// A section compared with a copy of itself with one word changed in one unit:
// that unit, and only it, shows as added, and its old form as deleted.
TEST(ConvertedSections, CompareMarksAOneWordChangeInEveryKindOfUnit)
{
    std::map<UnitKind, int> compared;
    for (std::size_t k = 0; k < corpus().size(); k += 2) {
        const ConvertedSection& s = corpus()[k];
        const auto original = buildSectionMetaList(s.text);
        std::map<UnitKind, bool> done;
        for (const auto& r : original->records) {
            const UnitKind kind = kindOf(*r);
            if (kind == UnitKind::None || done[kind]) continue;
            const std::string changed = withOneWordChanged(s.text, *r);
            if (changed.empty()) continue;
            done[kind] = true;
            ++compared[kind];
            auto shown = builtMeta(changed);
            auto before = builtMeta(s.text);
            shown->compareWith(*before);
            int added = 0, deleted = 0;
            for (const auto& m : shown->metaList->records) {
                if (m->compareStatus == 4) {
                    ++added;
                    EXPECT_NE(m->text.find("qqqq"), std::string::npos) << where(s, k) << ": " << m->text;
                } else if (m->compareStatus == 5) {
                    ++deleted;
                    EXPECT_EQ(m->text, r->text) << where(s, k);
                }
            }
            EXPECT_EQ(added, 1) << where(s, k) << ", " << r->text;
            EXPECT_EQ(deleted, 1) << where(s, k) << ", " << r->text;
        }
    }
    for (UnitKind kind : {UnitKind::Title, UnitKind::Lead, UnitKind::Numbered, UnitKind::Note, UnitKind::Table})
        EXPECT_GT(compared[kind], 10) << static_cast<int>(kind);
}

FindTextSettings findSettings(std::string_view text)
{
    FindTextSettings settings;
    settings.matchCase = 2;
    settings.wholeWords = 2;
    copyToField(settings.findText, text);
    return settings;
}

// Every place "Section" (or "la section") stands before a section number is
// a reference the reference pass collects: none is hidden in lead text.
TEST(ConvertedSections, ReferencesFoundEqualTheFindHitsForSection)
{
    long references = 0;
    for (std::size_t k = 0; k < corpus().size(); ++k) {
        const ConvertedSection& s = corpus()[k];
        const auto list = buildSectionMetaList(s.text);
        CListRefIDElement found;
        CListStdNoElement standards;
        CompileMetaDataReferences pass(*list, &found, &standards);
        pass.exportToList(0, 1);
        long collected = 0;
        found.forEach([&](const RefIDElem& r) { collected += r.occurrenceCount; });

        CListTxStrElement hits;
        CompileMetaDataStrings search(*list, &hits, nullptr, findSettings(s.language ? "la section" : "Section"));
        search.exportToList(0, 1);
        long located = 0;
        hits.forEach([&](const TxStrElem& item) { located += item.occurrenceCount; });
        EXPECT_EQ(collected, located) << where(s, k);
        references += collected;
    }
    EXPECT_GT(references, static_cast<long>(corpus().size()));
}

// Each hit names the PART it stands in: 0 before PART 1, else the PART
// heading above it.
TEST(ConvertedSections, SearchHitsNameThePartTheyStandIn)
{
    long checked = 0;
    for (std::size_t k = 0; k < corpus().size(); ++k) {
        const ConvertedSection& s = corpus()[k];
        const auto list = buildSectionMetaList(s.text);
        std::map<const DocMeta*, int> partOf;
        int part = 0;
        for (const auto& r : list->records) {
            if (r->type == MetaPart) part = r->number[0] - '0';
            partOf[r.get()] = part;
        }
        CListTxStrElement hits;
        FindTextSettings settings = findSettings(s.language ? "les" : "the");
        settings.matchCase = 1;
        CompileMetaDataStrings search(*list, &hits, nullptr, settings);
        search.exportToList(0, 1);
        hits.forEach([&](const TxStrElem& item) {
            for (const SRTItemInstance* o : *item.occurrences()) {
                const auto* hit = static_cast<const TxStrItemInstance*>(o);
                EXPECT_EQ(hit->part, partOf[hit->record]) << where(s, k) << ": " << hit->record->text.substr(0, 40);
                ++checked;
            }
        });
    }
    EXPECT_GT(checked, 10 * static_cast<long>(corpus().size()));
}

// Every hit of a search as one line: the record (by index), where, the path,
// the PART and the match's findings, under its item's key and counts.
std::vector<std::string> searchHits(MyMetaList& list, const FindTextSettings& settings, bool onRecords = true)
{
    std::map<const DocMeta*, std::size_t> index;
    for (std::size_t r = 0; r < list.records.size(); ++r) index[list.records[r].get()] = r;
    CListTxStrElement hits;
    CompileMetaDataStrings search(list, &hits, nullptr, settings);
    search.fileOnRecords = onRecords;
    search.exportToList(0, 1);
    std::vector<std::string> lines;
    hits.forEach([&](const TxStrElem& item) {
        lines.push_back(std::string(item.textView()) + " x" + std::to_string(item.occurrenceCount) + " " +
                        std::to_string(item.titleHits) + "/" + std::to_string(item.paragraphHits) + "/" +
                        std::to_string(item.noteHits) + " part " + std::to_string(item.firstPart));
        for (const SRTItemInstance* o : *item.occurrences()) {
            const auto* h = static_cast<const TxStrItemInstance*>(o);
            lines.push_back(std::to_string(index.at(h->record)) + "@" + std::to_string(h->position) + "+" +
                            std::to_string(h->length) + " " + std::string(fieldText(h->path)) + " PART " +
                            std::to_string(h->part) + " title " +
                            (h->paragraph ? std::to_string(index.at(h->paragraph)) : "-") + " " +
                            std::to_string(h->bracketDepth) + std::to_string(h->aloneInBrackets) +
                            std::to_string(h->caseExact) + std::to_string(h->capitalisation) +
                            std::to_string(h->boundaryFlags));
        }
    });
    return lines;
}

// The find's fast path against the plain one: one record list kept from
// section to section, built without attribute texts and searched without
// filing the hits on the records, gives every search the hits a list built
// afresh with its attributes gives; kept with its
// attributes it is the same list. Every section of both languages, each
// find option, texts of one word and of several, accented, with brackets.
TEST(ConvertedSections, AKeptListWithoutAttributesFindsWhatAFreshListFinds)
{
    struct Search {
        const char* text;
        int matchCase, wholeWords, matchSpace, inBrackets, caseFormsApart;
    };
    const Search searches[] = {
        {"the", 1, 1, 1, 1, 1},      {"the", 2, 2, 1, 1, 1},         {"THE", 1, 2, 1, 1, 2},
        {"les", 1, 1, 1, 1, 2},      {"les", 2, 2, 1, 1, 1},         {"of the", 1, 1, 1, 1, 1},
        {"  de la", 1, 1, 2, 1, 1},  {"Refer to Section", 2, 1, 1, 1, 1}, {"\xE9t\xE9", 1, 1, 1, 1, 2},
        {"\xC9", 1, 2, 1, 1, 1},    {"CSA", 2, 2, 1, 2, 1},         {"a", 1, 1, 1, 1, 1},
    };
    std::vector<std::unique_ptr<MyMetaList>> fresh;
    for (const ConvertedSection& s : corpus()) fresh.push_back(buildSectionMetaList(s.text));
    MyMetaList kept;
    long compared = 0;
    for (const Search& q : searches) {
        FindTextSettings settings;
        copyToField(settings.findText, q.text);
        settings.matchCase = q.matchCase;
        settings.wholeWords = q.wholeWords;
        settings.matchSpace = q.matchSpace;
        settings.inBrackets = q.inBrackets;
        settings.caseFormsApart = q.caseFormsApart;
        for (std::size_t k = 0; k < corpus().size(); ++k) {
            const ConvertedSection& s = corpus()[k];
            ASSERT_TRUE(fresh[k]) << where(s, k);
            ASSERT_TRUE(buildSectionMetaList(s.text, kept, false)) << where(s, k);
            const std::vector<std::string> plain = searchHits(*fresh[k], settings);
            ASSERT_EQ(searchHits(kept, settings, false), plain) << where(s, k) << " '" << q.text << "'";
            compared += static_cast<long>(plain.size());
        }
    }
    EXPECT_GT(compared, 50L * static_cast<long>(corpus().size())) << "the searches find something to compare";
    for (std::size_t k = 0; k < corpus().size(); ++k) {
        ASSERT_TRUE(buildSectionMetaList(corpus()[k].text, kept, true));
        ASSERT_EQ(dumpMetaList(kept), dumpMetaList(*fresh[k])) << where(corpus()[k], k);
    }
}

// Every record of every section, searched in its own bytes, against its
// prepared text: frequent words, one letter, accented letters, brackets,
// apostrophes, a word that is only the bytes of a line break, texts of
// several words (which prepare the text), each case option, with and
// without broken words joined. Most records are read raw.
TEST(ConvertedSections, RecordsSearchedInTheirOwnBytesFindWhatTheirPreparedTextFinds)
{
    const char* searches[] = {"the", "THE", "les", "a", "\xE9", "\xC9", "[", "l'", "-", "br", "of the"};
    long raw = 0, records = 0;
    for (std::size_t k = 0; k < corpus().size(); ++k) {
        const ConvertedSection& s = corpus()[k];
        const auto list = buildSectionMetaList(s.text);
        for (const auto& r : list->records)
            for (std::size_t q = 0; q < std::size(searches); ++q) {
                TextMatch tm;
                initTextMatch(tm);
                tm.ignoreCase = 1 + static_cast<int>((k + q) % 2); // each case option over the corpus
                tm.mode = 1;
                tm.searchText = searches[q];
                for (const bool withMarks : {true, false}) {
                    bool searchedRaw = false;
                    ASSERT_EQ(testing::rawSearchMismatch(r->text, withMarks, tm, &searchedRaw), "")
                        << where(s, k) << ": '" << searches[q] << "' in " << r->text;
                    raw += searchedRaw;
                    ++records;
                }
            }
    }
    EXPECT_GT(raw, records * 3 / 4);
}

// The look at a section's stored text before its records are built may rule
// out only sections the search finds nothing in, words broken over two lines
// included; and it does rule out French sections, nearly all of which hold a
// broken word somewhere.
TEST(ConvertedSections, TheQuickLookRulesOutOnlySectionsWithoutAHit)
{
    // Every word the layout broke over two lines, as the search sees it joined.
    std::vector<std::pair<std::string, std::size_t>> broken; // and the section it is in
    for (std::size_t k = 0; k < corpus().size(); ++k) {
        const auto list = buildSectionMetaList(corpus()[k].text);
        for (const auto& r : list->records) {
            for (std::size_t at = r->text.find("\xB8<br>"); at != std::string::npos && broken.size() < 400;
                 at = r->text.find("\xB8<br>", at + 1)) {
                std::size_t from = at, to = at + 5;
                while (from > 0 && r->text[from - 1] != ' ' && r->text[from - 1] != '>') --from;
                while (to < r->text.size() && r->text[to] != ' ' && r->text[to] != '<' && r->text[to] != '\xB8') ++to;
                if (at > from && to > at + 5)
                    broken.emplace_back(r->text.substr(from, at - from) + r->text.substr(at + 5, to - at - 5), k);
            }
        }
    }
    ASSERT_GT(broken.size(), 100u) << "the corpus breaks words over lines";
    std::vector<std::string> words = {"the", "les", "xylophone", "b\xE9ton", "peinturage", "GALVANIZED", "de la"};
    for (std::size_t k = 0; k < broken.size(); k += 7) words.push_back(broken[k].first);
    long ruledOutFrench = 0, heldFrench = 0, found = 0;
    for (const std::string& word : words) {
        for (const int matchCase : {1, 2}) {
            FindTextSettings settings;
            copyToField(settings.findText, word);
            settings.matchCase = matchCase;
            for (std::size_t k = 0; k < corpus().size(); ++k) {
                const ConvertedSection& s = corpus()[k];
                if (CompileMetaDataStrings::sectionMayHold(s.text, settings)) {
                    heldFrench += s.language == 1;
                    continue;
                }
                ruledOutFrench += s.language == 1;
                const auto list = buildSectionMetaList(s.text);
                ASSERT_EQ(searchHits(*list, settings), std::vector<std::string>{}) << where(s, k) << " '" << word << "'";
            }
        }
    }
    // Each broken word passes the look at the section it came from, where the search finds it.
    for (const auto& [word, k] : broken) {
        FindTextSettings settings;
        copyToField(settings.findText, word);
        settings.matchCase = 2;
        ASSERT_TRUE(CompileMetaDataStrings::sectionMayHold(corpus()[k].text, settings)) << where(corpus()[k], k) << word;
        const auto list = buildSectionMetaList(corpus()[k].text);
        found += !searchHits(*list, settings).empty();
    }
    EXPECT_GT(ruledOutFrench, (ruledOutFrench + heldFrench) / 3) << "French sections are ruled out too";
    EXPECT_EQ(found, static_cast<long>(broken.size()));
}

// A replace that lengthens words in titles, paragraphs, lead text and spec
// notes: the section is written with every line within 72 columns, and it
// reads back to the meta list the replace left.
TEST(ConvertedSections, AReplaceKeepsEveryLineWithin72ColumnsAndLosesNothing)
{
    long replaced = 0;
    for (std::size_t k = 0; k < corpus().size(); ++k) {
        const ConvertedSection& s = corpus()[k];
        auto list = buildSectionMetaList(s.text);
        FindTextSettings settings = findSettings(s.language ? "et" : "and");
        settings.kindMask = (1 << 1) | (1 << 2) | (1 << 3); // titles, paragraphs, spec notes
        CListTxStrElement hits;
        CompileMetaDataStrings search(*list, &hits, nullptr, settings);
        search.exportToList(0, 1);
        hits.forEach([&](TxStrElem& item) {
            item.replacementText = s.language ? "et aussi" : "and also";
            replaced += item.occurrenceCount;
        });
        UpdateMetaDataStrings pass(*list, settings);
        pass.exportToList(0, 1);
        const LineFormatWrite written = writeSectionText(s.text, *list);
        ASSERT_TRUE(written.ok) << written.error;
        std::size_t lineNumber = 0;
        for (std::size_t at = written.text.find('\n') + 1; at < written.text.size(); ++lineNumber) {
            const std::size_t end = written.text.find("\r\n", at);
            EXPECT_LE(end - at, 73u) << where(s, k) << ", line " << lineNumber << ": "
                                     << written.text.substr(at + 1, end - at - 1);
            at = end + 2;
        }
        const auto again = buildSectionMetaList(written.text);
        ASSERT_TRUE(again);
        EXPECT_EQ(unitsOf(*again), unitsOf(*list)) << where(s, k);
    }
    EXPECT_GT(replaced, 5 * static_cast<long>(corpus().size()));
}

} // namespace
} // namespace tamrin
