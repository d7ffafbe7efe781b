#pragma once
// A record's text as the search compares it, worked out a byte at a time
// with the offset of every compared byte: the plain form that a prepared
// text's mapping must give, for tests and fuzz targets. And a search of a
// record's own bytes against the search of its prepared text.
#include "sectiontext/lineformat/AnsiCase.h"
#include "sectiontext/meta/TextMatch.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin::testing {

struct PlainCompared {
    std::vector<std::size_t> origin; // of each compared byte, then the text's size
    std::vector<bool> lineBreak;     // the compared byte stands for a "<br>"
};

inline PlainCompared plainCompared(std::string_view text, bool withMarks)
{
    PlainCompared plain;
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, 4) == "<br>") {
            plain.origin.push_back(i);
            plain.lineBreak.push_back(true);
            i += 4;
        } else if (withMarks && text[i] == '\xB8' && text.substr(i + 1, 4) == "<br>") {
            i += 5;
        } else {
            plain.origin.push_back(i);
            plain.lineBreak.push_back(false);
            ++i;
        }
    }
    plain.origin.push_back(text.size());
    return plain;
}

// Empty when the prepared text agrees with the plain form, else what differs.
inline std::string preparedMismatch(std::string_view text, bool withMarks, bool foldCase)
{
    const PreparedText prepared(text, withMarks, foldCase);
    const PlainCompared plain = plainCompared(text, withMarks);
    const std::size_t size = plain.origin.size() - 1;
    const std::string_view compared = prepared.compared();
    if (compared.size() != size) return "compared size " + std::to_string(compared.size()) + " not " + std::to_string(size);
    for (std::size_t k = 0; k <= size; ++k) {
        if (prepared.originOf(k) != plain.origin[k]) return "origin of " + std::to_string(k);
        if (k == size) break;
        const char expected = plain.lineBreak[k]
                                  ? ' '
                                  : PreparedText(text.substr(plain.origin[k], 1), false, foldCase).compared()[0];
        if (compared[k] != expected) return "compared byte " + std::to_string(k);
    }
    for (std::size_t offset = 0; offset <= text.size() + 1; ++offset) {
        const auto first = std::lower_bound(plain.origin.begin(), plain.origin.end() - 1, offset);
        if (prepared.comparedIndexOf(offset) != static_cast<std::size_t>(first - plain.origin.begin()))
            return "compared index of offset " + std::to_string(offset);
    }
    return {};
}

// How the words of a hit are written, a word at a time: the plain form of
// the match's capitalisation (3 capitals, 2 first letters capital, 1 small
// letters, 0 mixed; a word of mixed case or without a letter is passed
// over; 99 when no word is left).
inline int plainCapitalisation(std::string_view hit)
{
    int common = ~0;
    bool anyWord = false;
    for (std::size_t i = 0; i < hit.size();) {
        while (i < hit.size() && hit[i] == ' ') ++i;
        std::size_t j = i;
        int letters = 0, upper = 0, lower = 0;
        bool firstUpper = false, restLower = true;
        for (; j < hit.size() && hit[j] != ' '; ++j) {
            const char c = hit[j];
            const bool isUpper = ansiLower(c) != c, isLower = ansiUpper(c) != c;
            if (!isUpper && !isLower) continue;
            if (letters == 0) firstUpper = isUpper;
            else if (isUpper) restLower = false;
            ++letters;
            upper += isUpper;
            lower += isLower;
        }
        int classes = 0;
        if (letters > 0 && lower == letters) classes |= 1 << 1;
        if (letters > 0 && firstUpper && restLower) classes |= 1 << 2;
        if (letters > 0 && upper == letters) classes |= 1 << 3;
        if (classes) {
            common &= classes;
            anyWord = true;
        }
        i = j;
    }
    if (!anyWord) return 99;
    return common & (1 << 3) ? 3 : common & (1 << 2) ? 2 : common & (1 << 1) ? 1 : 0;
}

// One search's findings, all of them, as a line.
inline std::string matchFindings(const char* hit, int end, const TextMatch& tm)
{
    return (hit ? "hit" : "none") + std::string(" end ") + std::to_string(end) + " at " + std::to_string(tm.position) +
           "+" + std::to_string(tm.length) + " brackets " + std::to_string(tm.bracketDepth) + "/" +
           std::to_string(tm.aloneInBrackets) + " case " + std::to_string(tm.exactCase) + "/" +
           std::to_string(tm.capitalisation) + " edges " + std::to_string(tm.boundary) + " '" + tm.hitText + "'";
}

// Every hit of tm's search in text, on the text prepared first and on the
// text opened (searched in its own bytes where they tell the same), in
// turn: empty when each search finds the same, else the first that differs.
// searchedRaw, when given, tells whether the opened text was never prepared.
inline std::string rawSearchMismatch(std::string_view text, bool withMarks, const TextMatch& tm,
                                     bool* searchedRaw = nullptr)
{
    const PreparedText prepared(text, withMarks, tm.ignoreCase == 1);
    PreparedText opened;
    opened.open(text, withMarks, tm.ignoreCase == 1);
    TextMatch plain = tm, raw = tm;
    int start = 1;
    std::string differs;
    for (std::size_t guard = 0; guard <= text.size() + 1 && differs.empty(); ++guard) {
        int plainEnd = 0, rawEnd = 0;
        const char* plainHit = findTextMatch(prepared, start, plainEnd, plain);
        const char* rawHit = findTextMatch(opened, start, rawEnd, raw);
        const std::string expected = matchFindings(plainHit, plainEnd, plain);
        const std::string found = matchFindings(rawHit, rawEnd, raw);
        if (found != expected)
            differs = "from " + std::to_string(start) + ": " + found + ", not " + expected;
        else if (plainHit && plain.capitalisation != plainCapitalisation(plain.hitText))
            differs = "capitalisation of '" + plain.hitText + "': " + std::to_string(plain.capitalisation);
        if (!plainHit) break;
        start = std::max(plainEnd, start + 1);
    }
    if (searchedRaw) *searchedRaw = !opened.isPrepared();
    return differs;
}

} // namespace tamrin::testing
