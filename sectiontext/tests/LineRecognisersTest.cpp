/*
 * Feeds single lines to the functions that decide what a line is: article number, specification
 * note, paragraph start, part heading, directive, or a step within a run of paragraph lines. Most
 * checks are tables of texts with the expected answer, where near misses stand beside accepted
 * forms to fix the limits of each rule. Columns passed to these functions count from 1.
 */
#include "sectiontext/lineformat/LineRecognisers.h"

#include <gtest/gtest.h>

#include <string>

namespace tamrin {
namespace {

RixLine plain(const std::string& text, unsigned char option = 0) { return RixLine(0, text, option); }

TEST(LineRecognisers, ArticleNumbers)
{
    struct Case {
        const char* text;
        // With -1 articles of parts 1 to 3 are accepted; another value accepts only that part, so
        // "1.1" passes for 1 and fails for 2.
        int partDigit;
        unsigned char option;
        int expected;
    } cases[] = {
        {"1.1 GENERAL", -1, 0, 1},
        {"2.14 INSTALLATION", -1, 0, 1},
        {"3.1\xB0" "EXAMINATION", -1, 0, 1},
        {"1.1 GENERAL", 1, 0, 1},
        {"1.1 GENERAL", 2, 0, 0},
        {"4.1 OTHER", -1, 0, 0},
        {"0.1 OTHER", -1, 0, 0},
        {"1 GENERAL", -1, 0, 0},   // no dot
        {"1.1", -1, 0, 0},         // the number must end with a blank
        {"1.1GENERAL", -1, 0, 0},
        {"1.0 GENERAL", -1, 0, 0}, // a dot needs 1-9 after it
        {"1.0 GENERAL", -1, 1, 1}, // ... or 0-9 with the numbered-heading option
        {"1. GENERAL", -1, 0, 0},
        {"12.3 TEXT", -1, 0, 1},
        {"1.2.3 TEXT", -1, 0, 1},
        {".1 Paragraph", -1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isArticleNumber(plain(c.text, c.option), c.partDigit), c.expected) << c.text;
}

TEST(LineRecognisers, ArticleNumbersMayNotSkipAhead)
{
    // The counter carries over from call to call, so the order of these lines matters. After 1.2
    // it holds 2 and only 3 could follow directly; 1.4 is refused and leaves it at 2. Article 2.1
    // is accepted because its number starts again at 1.
    long last = 0;
    EXPECT_EQ(isArticleNumber(plain("1.1 A"), -1, &last), 1);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(isArticleNumber(plain("1.2 B"), -1, &last), 1);
    EXPECT_EQ(isArticleNumber(plain("1.4 D"), -1, &last), 0);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(isArticleNumber(plain("1.2.3 X"), -1, &last), 0); // reads as 23
    EXPECT_EQ(isArticleNumber(plain("2.1 E"), -1, &last), 1);
    EXPECT_EQ(last, 1);
}

TEST(LineRecognisers, SpecNotesInEveryForm)
{
    // The accented literals are split after the escape because the following D is a hex digit and
    // would otherwise be read as part of it.
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {
        {"SPEC NOTE: choose one", true},
        {"REDACTEUR : choisir", true},
        {"R\x90" "DACTEUR : OEM accent as stored", true},
        {"R\xC9" "DACTEUR : ANSI accent as imported", true},
        {"SPEC NOTES", true},
        {"Spec note", false},
        {"R\x82" "DACTEUR", false},
        {"SPEC", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSpecNoteAt(plain(c.text), 1), c.expected) << c.text;
    EXPECT_TRUE(isSpecNoteAt(plain("     R\x90" "DACTEUR"), 6));
    // Column 0 lies before the text and column 10 one past its nine characters; both give false
    // instead of reading outside the line.
    EXPECT_FALSE(isSpecNoteAt(plain("SPEC NOTE"), 0));
    EXPECT_FALSE(isSpecNoteAt(plain("SPEC NOTE"), 10));
}

TEST(LineRecognisers, ParagraphStarts)
{
    // 21 blanks put the number exactly at column 22. Text further left, such as an article title,
    // does not prevent a match.
    const std::string at22 = std::string(21, ' ') + ".1 Text";
    EXPECT_TRUE(isParagraphStart(plain(at22), 22));
    EXPECT_TRUE(isParagraphStart(plain("1.1 GENERAL          .1 Text"), 22));
    EXPECT_FALSE(isParagraphStart(plain("1.1 GENERAL"), 22));
    EXPECT_FALSE(isParagraphStart(plain(std::string(21, ' ') + ".a"), 22));
    EXPECT_TRUE(isParagraphStart(plain(std::string(25, ' ') + "SPEC NOTE"), 22));
    // For lines built with 1 or 2 as first argument the column does not count: the number or note
    // is found at the start of a text shorter than 22 characters.
    EXPECT_TRUE(isParagraphStart(RixLine(1, ".1", 0), 22));
    EXPECT_FALSE(isParagraphStart(RixLine(1, ".", 0), 22));
    EXPECT_TRUE(isParagraphStart(RixLine(2, "R\x90" "DACTEUR", 0), 22));
    EXPECT_FALSE(isParagraphStart(RixLine(2, "Text", 0), 22));
    EXPECT_TRUE(isNumberOrNoteAt(plain("ab.1"), 3));
    EXPECT_FALSE(isNumberOrNoteAt(plain("ab.1"), 5));
}

TEST(LineRecognisers, PartHeadings)
{
    // With option 1 a bare digit may replace the word PART, but only before a known part title, so
    // "1 OTHER" still fails.
    struct Case {
        const char* text;
        unsigned char option;
        bool expected;
    } cases[] = {
        {"PART 1 - GENERAL", 0, true},    {"PARTIE 2 - PRODUITS", 0, true}, {"PART   3 EXECUTION", 0, true},
        {"PART 4 - OTHER", 0, false},     {"Part 1 - General", 0, false},   {"PART1", 0, false},
        {"1 GENERAL", 0, false},          {"1 GENERAL", 1, true},           {"2   PRODUCTS", 1, true},
        {"3 EXECUTION", 1, true},         {"1 OTHER", 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isPartHeading(plain(c.text, c.option)), c.expected) << c.text;
    EXPECT_FALSE(isPartHeading(RixLine(1, "PART 1 - GENERAL", 0)));
}

TEST(LineRecognisers, Directives)
{
    // The table, column and page words match in any mix of case, while the LIST and FORM words
    // need capitals and a number.
    for (const char* d : {"$table", "$TABLE 3", "$TableEnd 3", "$cols 2 R 5", "$end", "$space", "$reset", "$foot",
                          "$page", "$pagebreak", "$LIST 1", "$LISTEND 12", "$FORM 2", "$FORMEND 1"})
        EXPECT_TRUE(isDirective(d)) << d;
    // A known word as a mere prefix is not enough, and neither a leading blank nor text after the
    // number is accepted.
    for (const char* d : {"$tab", "table", " $page", "", "$LIST", "$LIST ", "$list 1", "$LIST 1 item", "$LISTS 2",
                          "$FORMAT 3"})
        EXPECT_FALSE(isDirective(d)) << d;
}

TEST(LineRecognisers, ParagraphRunSteps)
{
    using Step = ParagraphRunStep;
    // Paragraph text starts at column 5 here. "TI" ends before it and is purely a title line,
    // whereas the fifth letter of "TITLE" reaches that column and makes the line a continuation.
    struct Case {
        const char* text;
        bool previousParagraphKind;
        bool takenByTitle;
        Step step;
    } cases[] = {
        {"", false, false, Step::End},
        {"$table", false, false, Step::End},
        {"    more text", true, false, Step::End}, // plain after a paragraph-kind record
        {"    more text", false, false, Step::Continuation},
        {"    .1 Next paragraph", false, false, Step::NextParagraph},
        {"TI  .1 Next paragraph", false, false, Step::End},  // left-column text no title took
        {"TI", false, false, Step::End},
        {"TI", false, true, Step::TitleLine},
        {"TITLE", false, true, Step::Continuation},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paragraphRunStep(plain(c.text), c.previousParagraphKind, 5, c.takenByTitle), c.step) << c.text;
}

} // namespace
} // namespace tamrin
