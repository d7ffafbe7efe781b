/*
 * Cuts an SGML text into its section elements and makes each one a document of its own.
 * masterSectionUnits scans forward from one '<' to the next, asks unitTagAt whether a section
 * starts there, and looks for the matching end tag. From the piece found, idOf takes the
 * identifier and elementText the number. This is plain text matching, not an SGML parser, and tag
 * names match in either case.
 */
#include "projectview/adding/MasterSections.h"

#include <array>

namespace tamrin {

namespace {

constexpr std::array<std::string_view, 5> kUnitNames = {"sectl2", "sectl3", "sectl4", "sect", "minispec"};
constexpr std::string_view kDefaultDoctype = "<!DOCTYPE rix SYSTEM \"rix.dtd\">";

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The word must be in lower case, because only the text is folded. The offset must not exceed the
// text's size, or the unsigned subtraction would wrap round.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word)
{
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(text[at + i]) != word[i])
            return false;
    return true;
}

// Requires a delimiter after the name, so that "sect" does not match the start of "sectl2". A name
// cut off by the end of the text does not count.
bool endsName(std::string_view text, std::size_t at)
{
    return at < text.size() && (text[at] == '>' || text[at] == ' ' || text[at] == '\t' || text[at] == '\r' ||
                                text[at] == '\n');
}

// The section element name whose start tag (open: "<", close: "</") begins at at.
std::string_view unitTagAt(std::string_view text, std::size_t at, std::string_view open)
{
    if (!startsWithNoCase(text, at, open))
        return {};
    for (std::string_view name : kUnitNames)
        if (startsWithNoCase(text, at + open.size(), name) && endsName(text, at + open.size() + name.size()))
            return name;
    return {};
}

// The text of the first element name inside unit ("<no>03&nbsp;11&nbsp;00</no>"), entities of blanks as blanks.
std::string elementText(std::string_view unit, std::string_view name)
{
    const std::string open = "<" + std::string(name) + ">";
    // The tag must match exactly, without attributes. The content ends at the next '<' of whatever
    // kind, so markup inside the element cuts the text short.
    for (std::size_t at = unit.find('<'); at != std::string_view::npos; at = unit.find('<', at + 1)) {
        if (!startsWithNoCase(unit, at, open))
            continue;
        const std::size_t from = at + open.size();
        const std::size_t to = unit.find('<', from);
        if (to == std::string_view::npos)
            return {};
        std::string out;
        for (std::size_t i = from; i < to; ++i) {
            if (startsWithNoCase(unit, i, "&nbsp;")) {
                out += ' ';
                // Five here and one from the loop pass the six characters of the entity:
                // "03&nbsp;11&nbsp;00" becomes "03 11 00".
                i += 5;
            } else if (unit[i] != '\r' && unit[i] != '\n') {
                out += unit[i];
            }
        }
        return out;
    }
    return {};
}

std::string idOf(std::string_view startTag)
{
    for (std::size_t at = 0; at + 3 < startTag.size(); ++at) {
        // A blank must come before the attribute name, so that "id=" at the end of a longer name
        // such as "grid=" is not taken for it.
        if (!startsWithNoCase(startTag, at, "id=") || (at > 0 && startTag[at - 1] != ' '))
            continue;
        std::size_t from = at + 3;
        const char quote = startTag[from];
        if (quote == '"' || quote == '\'') {
            const std::size_t to = startTag.find(quote, from + 1);
            return to == std::string_view::npos ? std::string() : std::string(startTag.substr(from + 1, to - from - 1));
        }
        std::size_t to = from;
        while (to < startTag.size() && startTag[to] != ' ' && startTag[to] != '>')
            ++to;
        return std::string(startTag.substr(from, to - from));
    }
    return {};
}

} // namespace

std::vector<MasterUnit> masterSectionUnits(std::string_view sgml)
{
    std::string_view doctype = kDefaultDoctype;
    // The text's own doctype is used if it stands at the very start and has a closing '>';
    // otherwise the default remains. It is put in front of each unit.
    if (startsWithNoCase(sgml, 0, "<!doctype")) {
        const std::size_t end = sgml.find('>');
        if (end != std::string_view::npos)
            doctype = sgml.substr(0, end + 1);
    }
    std::vector<MasterUnit> units;
    std::size_t at = sgml.find('<');
    while (at != std::string_view::npos) {
        const std::string_view name = unitTagAt(sgml, at, "<");
        if (name.empty()) {
            at = sgml.find('<', at + 1);
            continue;
        }
        // Sections do not nest: the first end tag of the same name closes it.
        std::size_t end = sgml.find("</", at);
        // End tags of other section names are passed over, so a "sectl3" inside a "sectl2" stays
        // part of the outer unit.
        while (end != std::string_view::npos && unitTagAt(sgml, end, "</") != name)
            end = sgml.find("</", end + 2);
        // A section without its end tag stops the whole scan; the units found before it are still
        // returned.
        if (end == std::string_view::npos)
            break;
        const std::size_t close = sgml.find('>', end);
        if (close == std::string_view::npos)
            break;
        const std::string_view unit = sgml.substr(at, close + 1 - at);
        MasterUnit u;
        u.id = idOf(unit.substr(0, unit.find('>') + 1));
        u.number = elementText(unit, "no");
        u.sgml = std::string(doctype) + "\n" + std::string(unit) + "\n";
        units.push_back(std::move(u));
        // Continues behind the end tag, so sections inside this unit do not become units of their
        // own.
        at = sgml.find('<', close);
    }
    return units;
}

} // namespace tamrin
