// Section format detection on short buffers.
#include "store/headers/HDRUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace tamrin {
namespace {

// Only ever lengthens the text: std::max keeps one longer than size whole. The default of 16 is
// the smallest length that chkSectionBuffer accepts.
std::string padded(std::string text, std::size_t size = 16)
{
    text.resize(std::max(size, text.size()), ' ');
    return text;
}

// Takes ints so that values above 127, such as 0xD0, can be listed without a narrowing error.
// Appending them one by one keeps 0x00 bytes, where a literal read as a C string would end.
std::string bytes(std::initializer_list<int> values, std::size_t size = 16)
{
    std::string text;
    for (int v : values)
        text.push_back(static_cast<char>(v));
    return padded(text, size);
}

struct DetectionCase {
    const char* name;
    std::string buffer;
    bool templateFlag;
    SectionFormat expected;
};

TEST(SectionFormatDetection, TableOfSixteenByteBuffersAndEdges)
{
    const std::string doctype = "<!DOCTYPE RIX PUBLIC \"-//RIX//DTD\">\n  <SECT ID=\"S1\">";
    // The long buffers test how far the probe looks. "<!DOCTYPE rix>" is 14 bytes and 111 blanks
    // follow, so <SECT starts at offset 125, past the first 120 bytes, and the result is 9. The
    // last row needs its explicit length of 21, because the string would otherwise end at the
    // embedded zero byte.
    const DetectionCase cases[] = {
        {"format line, blank", bytes({0x00, 0x03, ' ', 'x'}), false, 0},
        {"format line, bang", bytes({0x00, 0x03, '!', 'x'}), false, 0},
        {"format line, other third byte, no Sect", bytes({0x00, 0x03, 'A', 'x'}), false, 0},
        {"format line, other third byte, names a section", bytes({0x00, 0x03, 'A', 'S', 'e', 'c', 't'}), false, 9},
        {"sgml", padded("<sect id=\"x\">"), false, 1},
        {"sgml template", padded("<sect id=\"x\">"), true, 6},
        {"level-2 section", padded("<sectl2 ID=\"x\">"), false, 1},
        {"mini-specification", padded("<MINISPEC ID=\"x\">"), false, 1},
        {"section content is no section", padded("<sectcon id=\"x\">"), false, 9},
        {"doctype upper case then section", doctype, false, 1},
        {"doctype upper case then section, template", doctype, true, 6},
        {"section tag beyond 120 bytes", "<!DOCTYPE rix>" + std::string(111, ' ') + "<SECT ID=\"S1\">", false, 9},
        {"doctype without its > inside 120 bytes", "<!doctype sect id=" + std::string(120, 'x'), false, 1},
        {"rtf upper case", padded("{\\RTF1\\ansi"), false, 2},
        {"rtf prefix only", padded("{\\rt"), false, 9},
        {"word", bytes({0xD0, 0xCF, 0x11, 0xE0, 0xA1}), false, 3},
        {"wordperfect", bytes({0xFF, 'W', 'P', 'C', 0x10}), false, 4},
        {"text", padded("hello world"), false, 9},
        {"kind 0 titled Section", bytes({0x00, 'S', 'e', 'c', 't', 'i', 'o', 'n', ' ', '0', '1'}), false, 9},
        {"kind 0 titled SECTION", bytes({0x00, 'S', 'E', 'C', 'T', 'I', 'O', 'N'}), false, 9},
        {"kind 0 dash line", bytes({0x00, 'S', '-', 'S', 'e', 'c', 't'}), false, 0},
        {"kind 0 plain first record", bytes({0x00, 'P', 'r', 'o', 'j', 'e', 'c', 't'}), false, 0},
        {"Sect after the first zero byte", bytes({0x00, 'P', 'r', 0x00, 'S', 'e', 'c', 't'}), false, 0},
        {"zero byte ends the sgml probe", std::string("<x>\0<sect id=\"1\">   ", 21), false, 9},
    };
    for (const DetectionCase& c : cases) {
        HDRUtils engine;
        // No case expects -1, so an output left unwritten fails the comparison.
        SectionFormat out = -1;
        // An unrecognised buffer still counts as a successful check: the call returns 0 and out
        // carries 9.
        EXPECT_EQ(engine.chkSectionFormat(c.buffer.data(), c.buffer.size(), out, c.templateFlag), 0) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
        EXPECT_EQ(engine.format, c.expected) << c.name;
    }
}

TEST(SectionFormatDetection, BufferCheckNeedsSixteenBytesAndReportsTemplates)
{
    HDRUtils engine;
    SectionFormat out = 0;
    const std::string line = bytes({0x00, 0x03, ' '});
    // The buffer really holds 16 bytes, so the length argument alone causes the refusal. The
    // starting 0 in out means line format and must not survive the failed check.
    EXPECT_EQ(engine.chkSectionBuffer(line.data(), 15, out), err::BufferTooShort);
    EXPECT_EQ(out, sectionformat::Unknown);
    EXPECT_EQ(engine.chkSectionBuffer(line.data(), 16, out), 0);
    EXPECT_EQ(out, sectionformat::LineFormat);
    const std::string sgml = padded("<sect id=\"s\">");
    // This call takes no template flag and reports a section tag as Template, where
    // chkSectionFormat with a false flag gives 1.
    EXPECT_EQ(engine.chkSectionBuffer(sgml.data(), sgml.size(), out), 0);
    EXPECT_EQ(out, sectionformat::Template);
    EXPECT_EQ(engine.chkSectionBuffer(nullptr, 0, out), err::BufferTooShort);
}

} // namespace
} // namespace tamrin
