#pragma once
// The master parser's element-name table: an element's number is the index of
// its name, matched on the first 8 characters without regard to case.
#include "master/parser/WordIndex.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamrin {

// ElementNumber values the element tree dispatches on.
namespace el {
enum : int {
    Rix = 0, Front = 3, Div = 4, Bm = 5, Orgname = 12, Sect = 25, Sectl2 = 26, Sectl3 = 27, Sectl4 = 28,
    Header = 30, Sectcon = 31, Aprvldt = 32, General = 33, Products = 34, Executio = 35, No = 36,
    Title = 37, Para = 38, SubPara = 39, SpecNote = 40, Sndesc = 41, Snenv = 42, Snsuppor = 43,
    Infosht = 44, TextEl = 46, Table = 47, Graphic = 63, Sectref = 49, Termref = 50, Standref = 51,
    PARENTrf = 52, Term = 53, Eng = 55, Fr = 56, Sup = 57, Sub = 58, Frac = 59, Action = 60,
    Empty = 61, Options = 62, Tgroup = 69, Tblttl = 72, Nu = 74, De = 75, Minimast = 76,
    Minispec = 77, Var = 78, Dd = 79, Dt = 80, Sym = 81, Refhead = 83, Refref = 84, Reftit = 85,
    Desc = 86, Revh = 88, Revi = 89, ORGNAME = 90, Orgaddr = 91, OL = 92, UOL = 93, SL = 94,
    NL = 95, DL = 96, Revlist = 97, Orglist = 98, Reflist = 99, Footlist = 100, Syml = 101,
    Varl = 102, TERM = 103, LI = 110, Revttl = 160, Pispec = 166, Ins = 167, Del = 168,
};
} // namespace el

constexpr int kElementCount = 169;

// The element's name as the table holds it (upper-cased, trailing blanks cut).
std::string_view elementName(int number);

// Looks a tag name up: its first 8 characters, blank-padded and upper-cased,
// are searched in the table. Returns the element number (0 when the name is
// not in the table; *found tells the difference) and whether the source
// writes the element without an end tag.
struct TagLookup {
    int number = 0;
    bool found = false;
    bool empty = false;
};
TagLookup lookupTag(std::string_view name);

namespace detail {
struct ElementEntry {
    std::int16_t number = -1;
    bool empty = false;
};
using ElementIndex = WordIndex<ElementEntry, 512>;
const ElementIndex& buildElementIndex();
inline const ElementIndex& elementIndex()
{
    static const ElementIndex& index = buildElementIndex();
    return index;
}
} // namespace detail

// The same answer, for a name of which readable bytes from its start may be
// read (a std::string's whole buffer: its capacity and the terminator): the
// key is then taken in one load, without a copy into a padded field. Inline:
// the parser looks up every tag it reads.
inline TagLookup lookupTag(std::string_view name, std::size_t readable)
{
    TagLookup r;
    const std::uint64_t key = asciiUpperWord(paddedWordOf(name.data(), name.size(), readable));
    if (const detail::ElementEntry* e = detail::elementIndex().find(key)) {
        r.found = e->number >= 0;
        r.number = r.found ? e->number : 0;
        r.empty = e->empty;
    }
    return r;
}

} // namespace tamrin
