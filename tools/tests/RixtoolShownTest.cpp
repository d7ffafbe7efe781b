// rixtool's display of section text, byte by byte from a table and printable
// ASCII sixteen bytes at a time, against the plain conversion it stands for:
// the text copied with its line breaks and hard spaces as blanks and control
// characters left out, then OEM to ANSI to UTF-8 over the whole.
#include "tools/RixtoolMetaInput.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The plain form of what the terminal shows: the text with its line breaks
// and hard spaces as blanks and control characters left out, then OEM to
// ANSI to UTF-8 over the whole.
std::string shownWhole(std::string_view oem)
{
    std::string text;
    for (std::size_t i = 0; i < oem.size(); ++i) {
        const auto c = static_cast<unsigned char>(oem[i]);
        if (oem.substr(i, 4) == "<br>") {
            text += ' ';
            i += 3;
        } else if (c == 0xB0) {
            text += ' ';
        } else if (c >= 32) {
            text += static_cast<char>(c);
        }
    }
    return tamrin::ansiToUtf8(tamrin::codePages().oemToAnsiText(text));
}

TEST(RixtoolShown, EveryByteAndLineBreakShowsAsThePlainConversionShowsIt)
{
    std::vector<std::string> cases = {"", "<br>", "a<br>b", "<b<br>r>", "<br", "x<", "<<br>>", "caf\x82 \xB0 tab\t"};
    for (int b = 0; b < 256; ++b)
        cases.push_back("a" + std::string(1, static_cast<char>(b)) + "<br>" + std::string(2, static_cast<char>(b)));
    std::mt19937 rng(7);
    const char pieces[] = {'a', 'Z', ' ', '<', 'b', 'r', '>', '\xB0', '\x82', '\x85', '\x01', '\x7F', '\xFF'};
    for (int k = 0; k < 500; ++k) {
        std::string s;
        for (int n = static_cast<int>(rng() % 40); n > 0; --n)
            s += pieces[rng() % sizeof pieces];
        cases.push_back(s);
    }
    // Long plain runs with the odd byte anywhere in or across a block, and at either end.
    for (int k = 0; k < 500; ++k) {
        std::string s(rng() % 70, 'q');
        for (int n = static_cast<int>(rng() % 4); n > 0 && !s.empty(); --n)
            s[rng() % s.size()] = pieces[rng() % sizeof pieces];
        if (k % 5 == 0 && s.size() >= 4) s.replace(rng() % (s.size() - 3), 4, "<br>");
        cases.push_back(s);
    }
    for (const std::string& oem : cases)
        EXPECT_EQ(rixtool::shown(oem), shownWhole(oem)) << oem;
    const std::string tail = "a<br>\x82 and a line of text long enough for blocks \x85";
    std::string appended = "kept ";
    rixtool::appendShown(appended, tail);
    EXPECT_EQ(appended, "kept " + shownWhole(tail));
}

} // namespace
