// The page-header lines of imported RTF documents.
#include "store/import/RTFParse.h"

#include "platform/testing/CapturingServices.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

// The outer group is left open on purpose, so each case that uses these tables must add the
// closing brace.
const char* kTables = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern Courier New;}{\\f1 Arial;}}"
                      "{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title Old}}";

struct Case {
    const char* what;
    std::string rtf;
    bool keepTabs;
    std::vector<std::string> lines;
    const char* box; // the message shown, or ""
};

TEST(RtfHeaderParse, HeaderLinesAndTruncatedFiles)
{
    const std::string header = "{\\header \\pard\\plain Project Name\\tab 09910\\par Page\\par}";
    // A tab becomes two spaces, or stays as \tab without its delimiting space. Hex escapes turn
    // into bytes, while \{, \} and \lquote keep their RTF spelling. In the last case the line
    // "One" was already complete, yet no lines are returned: a header group that never closes
    // yields nothing.
    const Case cases[] = {
        {"header after the tables", kTables + header + "\\pard Body text\\par}", false,
         {"Project Name  09910", "Page"}, ""},
        {"keep tabs", kTables + header + "}", true, {"Project Name\\tab09910", "Page"}, ""},
        {"hex characters and escapes", "{\\rtf1{\\header B\\'e9ton \\{x\\} \\lquote a\\par}}", false,
         {"B\xE9ton \\{x\\} \\lquote a"}, ""},
        {"ignorable destinations", "{\\rtf1{\\header Title{\\*\\bkmkstart x}\\par}}", false, {"Title"}, ""},
        {"no header", kTables + std::string("\\pard Body\\par}"), false, {}, ""},
        {"cut inside the font table", "{\\rtf1{\\fonttbl{\\f0 Cour", false, {},
         "RTFParse::parseFontTbl: End-of-file encountered."},
        {"cut inside a header group", "{\\rtf1{\\header One\\par{\\b Two", false, {},
         "RTFParse::parseHeader: End-of-file encountered."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes::ScopedCapture capture;
        RTFParse parser(c.rtf, 8);
        parser.parseDocument(c.keepTabs);
        EXPECT_EQ(parser.lines(), c.lines);
        if (*c.box) {
            // Fatal, because the next line reads the first element.
            ASSERT_FALSE(capture.notifier.shown.empty());
            EXPECT_EQ(capture.notifier.shown[0].text, c.box);
        } else {
            EXPECT_TRUE(capture.notifier.shown.empty());
        }
    }
}

// lineCount goes on counting past the capacity, so 12 lines are reported while the first 8 are
// stored. The space after \par only ends the control word and doesn't become part of the next
// line.
TEST(RtfHeaderParse, LinesBeyondTheCapacityAreNotKept)
{
    std::string rtf = "{\\rtf1{\\header ";
    for (int i = 0; i < 12; ++i)
        rtf += "line" + std::to_string(i) + "\\par ";
    rtf += "}}";
    RTFParse parser(rtf, 8);
    parser.parseDocument(false);
    EXPECT_EQ(parser.lineCount(), 12);
    ASSERT_EQ(parser.lines().size(), 8u);
    EXPECT_EQ(parser.lines()[7], "line7");
}

} // namespace
} // namespace tamrin
