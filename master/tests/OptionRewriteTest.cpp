/*
 * Checks how option elements that name an engineer, or that stand beside an empty option, are
 * changed when a section is written back as SGML. The first tests call the text matchers directly
 * with single strings. The later ones wrap a sentence in a small section, read it with chosen
 * option flags, write the tree out, and compare both the SGML and the run log lines. The last test
 * goes through the driver entry point instead, because there the section has a number that the log
 * can name. Each test builds its own parser and log.
 */
#include "master/tree/OptionRewrite.h"
#include "master/parser/SGMLParser.h"
#include "master/driver/SgmlRewrite.h"
#include "master/tree/SgmlWriter.h"
#include "master/testing/SectionBodyHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamrin {
namespace {

// Writes the first section body of sgml with the given option bits; the run
// log lines come back in log.
std::string rewritten(const std::string& sgml, int bits, std::vector<std::string>& log)
{
    // The flags and the log are set on the parser before it reads, and the writer below is
    // constructed from that same parser, so one run has one setting throughout.
    SGMLParser parser;
    parser.setOptionFlags(bits);
    // Lines are added to the caller's log and nothing here empties it, so a test that calls this
    // twice clears the log in between to keep its counts right.
    parser.setRunLog(&log);
    auto doc = testing::readDocument(parser, sgml);
    // A failed read gives an empty string, so the callers' searches for expected text fail with a
    // message instead of dereferencing null.
    if (!doc || !doc->children()) return {};
    SgmlWriter w(parser);
    for (const TreeChild& c : *doc->children())
        if (c.tag) w.writeElement(*c.tag);
    return w.text();
}

// Builds a section with one general part and one titled paragraph, which is why the expected log
// lines say "para 1.1". There is no header and so no section number: a log line that names the
// section shows two blanks after the word "section".
std::string paragraph(const std::string& text)
{
    return "<sect><sectcon><general><para><title><eng>T</eng></title><text><eng>" + text +
           "</eng></text></para></general></sectcon></sect>";
}

TEST(OptionRewrite, EngineerRowsInEnglishAndFrench)
{
    struct Row {
        const char* option;
        const char* departmental;
        const char* replacement;
    };
    // Both results keep a leading blank, but closing punctuation stays only with the replacement:
    // " Engineer." gives " Departmental Representative" and " TOV Representative.". In French the
    // elided article is resolved with its preposition, so "l'" becomes "le", "de l'" becomes "du",
    // and the forms with a grave "a" become "au". Entity spellings and single-byte letters must
    // give the same result, and a doubled blank after "de" makes no difference.
    const Row rows[] = {
        {"Engineer", "Departmental Representative", "TOV Representative"},
        {"Engineer's", "Departmental Representative's", "TOV Representative's"},
        {"ENGINEER'S", "Departmental Representative's", "TOV Representative's"},
        {"by Engineer", "by Departmental Representative", "by TOV Representative"},
        {" Engineer.", " Departmental Representative", " TOV Representative."},
        {"Engineer,", "Departmental Representative", "TOV Representative,"},
        {"Ing\x82nieur", "Repr\x82sentant du Minist\x8Are", "Repr\x82sentant de VOT"},
        {"Ing\x90NIEUR", "Repr\x82sentant du Minist\x8Are", "Repr\x82sentant de VOT"},
        {"l'Ing\x82nieur", "le Repr\x82sentant du Minist\x8Are", "le Repr\x82sentant de VOT"},
        {" l'Ing\x82nieur", " le Repr\x82sentant du Minist\x8Are", " le Repr\x82sentant de VOT"},
        {"l&rsquo;Ing&eacute;nieur", "le Repr\x82sentant du Minist\x8Are", "le Repr\x82sentant de VOT"},
        {"de l'Ing\x82nieur", "du Repr\x82sentant du Minist\x8Are", "du Repr\x82sentant de VOT"},
        {"de  l'Ing\x82nieur;", "du Repr\x82sentant du Minist\x8Are", "du Repr\x82sentant de VOT;"},
        {"\x85 l'Ing\x82nieur", "au Repr\x82sentant du Minist\x8Are", "au Repr\x82sentant de VOT"},
        {"&agrave; l'Ing\x82nieur", "au Repr\x82sentant du Minist\x8Are", "au Repr\x82sentant de VOT"},
        {"par l'Ing\x82nieur", "par le Repr\x82sentant du Minist\x8Are", "par le Repr\x82sentant de VOT"},
    };
    for (const Row& r : rows) {
        const EngineerRewrite m = matchEngineerOption(r.option);
        ASSERT_EQ(m.kind, EngineerRewrite::Match) << r.option;
        EXPECT_EQ(m.departmental, r.departmental) << r.option;
        EXPECT_EQ(m.replacement, r.replacement) << r.option;
    }
    // Candidates that match no row, and texts that are no candidates.
    for (const char* text :
         {"Engineers", "the Engineer", "Consultant engineer", "Ing\x82nieurs", "pour l'Ing\x82nieur"})
        EXPECT_EQ(matchEngineerOption(text).kind, EngineerRewrite::NoMatch) << text;
    // French candidates are found by "Ing": a title in capitals is none.
    for (const char* text : {"Architect", "Consultant", "", "engineer", "ING\x90NIEUR"})
        EXPECT_EQ(matchEngineerOption(text).kind, text == std::string("engineer") ? EngineerRewrite::Match
                                                                                : EngineerRewrite::NotCandidate)
            << text;
    // Longer than 60 characters: never rewritten.
    EXPECT_EQ(matchEngineerOption(std::string(55, 'x') + " Engineer").kind, EngineerRewrite::NotCandidate);
}

TEST(OptionRewrite, DepartmentalOptionsAndConnectors)
{
    // Case, a possessive ending, a comma and outer blanks do not matter in the English form, and
    // the French form may start at "du" or carry an article before it.
    for (const char* text : {"Departmental Representative", "DEPARTMENTAL REPRESENTATIVE'S",
                             " Departmental, Representative ",
                             "Repr\x82sentant du Minist\x8Are", "au Repr\x82sentant du Minist\x8Are",
                             "du Minist\x8Are", "DU MINIST\xD4RE", "le Repr&eacute;sentant du Minist\x8Are"})
        EXPECT_TRUE(isDepartmentalOption(text)) << text;
    // The whole text has to be the title: one word too few or one too many fails. French in small
    // letters fails as well, although the capitals in the list above pass.
    for (const char* text : {"Departmental", "Departmental Representative's office", "du Ministre", "Engineer",
                             "au repr\x82sentant du minist\x8Are"})
        EXPECT_FALSE(isDepartmentalOption(text)) << text;
    // Outer blanks and case are ignored, and pairs joined by a slash count, but "and or" with a
    // blank does not, nor does an empty text.
    for (const char* text : {"and", "et", "or", "OU", "not", "et/ou", "and/or", " or "})
        EXPECT_TRUE(isOptionConnector(text)) << text;
    for (const char* text : {"nor", "either", "", "and or"}) EXPECT_FALSE(isOptionConnector(text)) << text;
}

TEST(OptionRewrite, OptionsOffWriteTheTreeAsRead)
{
    // The sample holds something for both rules to act on, an engineer's title and empties after
    // an option and after each other, so unchanged output shows that neither rule ran.
    const std::string sgml = paragraph("by <options>Engineer's</options> <options>Concrete mix</options><empty> "
                                       "and <options>or</options><empty><empty>");
    std::vector<std::string> log;
    const std::string off = rewritten(sgml, 0, log);
    EXPECT_TRUE(log.empty());
    SGMLParser plain;
    auto doc = testing::readDocument(plain, sgml);
    ASSERT_NE(doc, nullptr);
    // This writer is given no parser at all, which makes its output the reference for a writer
    // whose parser has all flags off.
    SgmlWriter w;
    for (const TreeChild& c : *doc->children())
        if (c.tag) w.writeElement(*c.tag);
    EXPECT_EQ(off, w.text());
    // The literal text is checked too, since two writers that made the same change would still
    // agree with each other.
    EXPECT_NE(off.find("by <options>Engineer's</options> <options>Concrete mix</options><empty> and "
                       "<options>or</options><empty><empty>\n</eng>"),
              std::string::npos)
        << off;
}

TEST(OptionRewrite, EngineerBecomesDepartmentalAndPublicRepresentative)
{
    std::vector<std::string> log;
    const std::string out =
        rewritten(paragraph("Submit to <options><eng>Engineer's</eng></options> office."),
                  ParserOptionFlags::RepEngineer, log);
    // The tags inside the option are closed and opened again around the split.
    EXPECT_NE(out.find("Submit to <options>\n<eng>Departmental Representative's</eng></options>"
                       "<options privpub=\"public\">\n<eng>TOV Representative's</eng></options> office."),
              std::string::npos)
        << out;
    // One option split in two gives one log line, and that line names the plain titles even though
    // the option text was possessive.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "REP_ENGINEER: para 1.1 - replace with TOV Representative; add Departmental Representative");

    // A group that already holds the departmental option gets only the replacement.
    log.clear();
    // Adjacent options form a group. The first group already has the departmental option, so
    // "Engineer" is replaced in place without a privpub attribute. The text ", then " ends that
    // group, so the French option after it is split into two again.
    const std::string held = rewritten(
        paragraph("by <options>Departmental Representative</options><options>Engineer</options>, then "
                  "<options>Ing\x82nieur</options> and <options>Architect</options>"
                  "<options>Consulting Engineer</options>"),
        ParserOptionFlags::RepEngineer, log);
    EXPECT_NE(held.find("by <options>Departmental Representative</options><options>TOV Representative</options>, then "
                        "<options>Repr&eacute;sentant du Minist&egrave;re</options>"
                        "<options privpub=\"public\">Repr&eacute;sentant de VOT</options>"),
              std::string::npos)
        << held;
    EXPECT_NE(held.find("<options>Consulting Engineer</options>"), std::string::npos) << held;
    // Three lines come from four other options: "Engineer", the French title and "Consulting
    // Engineer" each log one, while "Architect" is no candidate and logs nothing.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "REP_ENGINEER: para 1.1 - replace with TOV Representative");
    EXPECT_EQ(log[2], "REP_ENGINEER: section  para 1.1 - could not match option 'Consulting Engineer'");
    // Outside options nothing is rewritten.
    log.clear();
    const std::string prose = rewritten(paragraph("The Engineer decides."), ParserOptionFlags::RepEngineer, log);
    EXPECT_NE(prose.find("The Engineer decides."), std::string::npos);
    EXPECT_TRUE(log.empty());
}

TEST(OptionRewrite, CleanOptionKeepsAfterConnectorAndFillsAfterOption)
{
    std::vector<std::string> log;
    // Four uses, two of them to be changed. A lone blank between an option and its empty does not
    // end the group, so "Concrete mix" still claims the empty after it, whereas the word "and"
    // after "Granular fill" does end it.
    const std::string out = rewritten(
        paragraph("use <options>or</options><empty> here; use <options>Concrete mix</options> <empty> there; "
                  "use <empty><empty> again; <options>Granular fill</options> and <empty> last."),
        ParserOptionFlags::CleanOption, log);
    // After "or" the blank to fill in stays.
    EXPECT_NE(out.find("use <options>or</options><empty> here;"), std::string::npos) << out;
    // After a real option it becomes a soft filler, which takes back the blank before it.
    EXPECT_NE(out.find("use <options>Concrete mix</options> there;"), std::string::npos) << out;
    // The second of two empty options goes.
    EXPECT_NE(out.find("use <empty> again;"), std::string::npos) << out;
    // Text outside options ends the group: the empty after "and" stays.
    EXPECT_NE(out.find("and <empty> last."), std::string::npos) << out;
    // The two uses that keep their empty leave no trace in the log, and the other two are logged
    // in document order.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "CLEAN_OPTION: para 1.1 - remove empty option after option 'Concrete mix'.");
    EXPECT_EQ(log[1], "CLEAN_OPTION: para 1.1 - remove double empty option.");
    // A short option that is no connector counts as a real option.
    log.clear();
    const std::string shortOption =
        rewritten(paragraph("<options>paint</options><empty>."), ParserOptionFlags::CleanOption, log);
    EXPECT_NE(shortOption.find("<options>paint</options>."), std::string::npos) << shortOption;
    EXPECT_EQ(log.size(), 1u);
}

TEST(OptionRewrite, BothRulesTogether)
{
    std::vector<std::string> log;
    // The empty has to be recognised as following an option even though that option is itself
    // split in two by the other rule.
    const std::string out = rewritten(paragraph("by <options>Engineer</options><empty> only."),
                                      ParserOptionFlags::RepEngineer | ParserOptionFlags::CleanOption, log);
    EXPECT_NE(out.find("by <options>Departmental Representative</options><options privpub=\"public\">"
                       "TOV Representative</options> only."),
              std::string::npos)
        << out;
    ASSERT_EQ(log.size(), 2u);
    // The cleaning line quotes the option as it was read, 'Engineer', and not the text that
    // replaced it.
    EXPECT_EQ(log[1], "CLEAN_OPTION: para 1.1 - remove empty option after option 'Engineer'.");
}

// Through the driver's SGML mode the log lines name the section being written.
TEST(OptionRewrite, DriverRunLogNamesSectionAndParagraph)
{
    // The header supplies the number "01 11 00", and the options sit in the second paragraph, so a
    // log line that named a fixed or first paragraph would show up as wrong.
    const std::string sgml = "<sect ID=\"S011100\"><header><no>01 11 00</no><title><eng>T</eng></title></header>"
                             "<sectcon><general><para><title><eng>A</eng></title></para><para><title><eng>B</eng>"
                             "</title><text><eng>by <options>Consulting Engineer</options> and "
                             "<options>Engineer</options></eng></text></para></general></sectcon></sect>";
    SGMLParser parser;
    std::vector<std::string> log;
    parser.setRunLog(&log);
    parser.setOptionFlags(ParserOptionFlags::RepEngineer);
    parser.setInputBuffer(sgml.data(), sgml.size());
    std::string out;
    ASSERT_EQ(rewriteBufferAsSgml(parser, out), 0);
    // The driver's own banner lines share the log.
    std::erase_if(log, [](const std::string& l) { return l.rfind("REP_ENGINEER", 0) != 0; });
    ASSERT_EQ(log.size(), 2u);
    // Only the line for an unmatched option carries the section number; the replacement line below
    // gives the paragraph alone, even when the number is known.
    EXPECT_EQ(log[0], "REP_ENGINEER: section 01 11 00 para 1.2 - could not match option 'Consulting Engineer'");
    EXPECT_EQ(log[1], "REP_ENGINEER: para 1.2 - replace with TOV Representative; add Departmental Representative");
    EXPECT_NE(out.find("<options>Departmental Representative</options><options privpub=\"public\">TOV "
                       "Representative</options>\n</eng>"),
              std::string::npos)
        << out;
}

} // namespace
} // namespace tamrin
