/*
 * Turns a fixed text of 8-character name fields into the two directions of element lookup. The
 * text is upper-cased once; a number picks its field by offset, while a name goes through an index
 * keyed on each field taken as one 8-byte word. A second list marks the elements written without
 * an end tag in that same index. Both tables are built on first use and then only read.
 */
#include "master/parser/ElementTable.h"

#include "master/parser/AsciiCase.h"
#include "master/parser/WordIndex.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tamrin {

namespace {

// Fields of 8 characters, blank-padded, as the masters spell the names; the
// lookup table is the same text upper-cased. Several names coincide once
// upper-cased (ORGNAME, TERM, SUP, FR, NU, DE): the lookup finds the first.
constexpr char kNameFields[] =
    "rix     " "!doctype" "!entity " "front   " "div     " "bm      " "logo    " "effdt   "
    "pubttl  " "disclaim" "copyrt  " "Rixdesc " "orgname " "street  " "city    " "prov    "
    "ctry    " "overview" "newsltr " "glossary" "revgrp  " "LoR     " "LoA     " "grpname "
    "ContactI" "sect    " "sectl2  " "sectl3  " "sectl4  " "revstatu" "header  " "sectcon "
    "aprvldt " "general " "products" "executio" "no      " "title   " "para    " "SubPara "
    "SpecNote" "sndesc  " "snenv   " "snsuppor" "infosht " "loc     " "text    " "table   "
    "figure  " "sectref " "termref " "standref" "PARENTrf" "term    " "defn    " "eng     "
    "fr      " "sup     " "sub     " "frac    " "action  " "empty   " "options " "graphic "
    "p       " "entry   " "row     " "colspec " "thead   " "tgroup  " "tbody   " "tfoot   "
    "tblttl  " "spanspec" "nu      " "de      " "minimast" "minispec" "VAR     " "DD      "
    "DT      " "SYM     " "BL      " "REFHEAD " "REFREF  " "REFTIT  " "DESC    " "FNLIST  "
    "REVH    " "REVI    " "ORGNAME " "ORGADDR " "OL      " "UOL     " "SL      " "NL      "
    "DL      " "REVLIST " "ORGLIST " "REFLIST " "FOOTLIST" "SYML    " "VARL    " "TERM    "
    "MEAS    " "ARTWORK " "TOL     " "FN      " "NOTE    " "BIB     " "LI      " "SCALAR  "
    "UNITS   " "TABMAT  " "TABBODY " "TABHEAD " "TABFOOT " "AROW    " "C       " "SC      "
    "TN      " "TABCAP  " "TABDESC " "TABCOMM " "HP0     " "HP1     " "HP2     " "HP3     "
    "HP4     " "CIT     " "EQINLINE" "EQDISPLA" "F       " "FD      " "FL      " "RM      "
    "SUP     " "INF     " "FEN     " "RP      " "FR      " "NU      " "DE      " "G       "
    "RAD     " "RCD     " "SUM     " "LL      " "UL      " "B       " "HSP     " "NUM     "
    "H0T     " "H1T     " "H2T     " "H3T     " "H4T     " "H5T     " "H6T     " "ANTTL   "
    "REVTTL  " "DIVTTL  " "INTROTIT" "TOL.UNIT" "TOL.BASE" "POSNEG  " "PISPEC  " "INS     "
    "DEL     "
    ;
// A field's position is its element number, so one name not padded to 8 characters would shift
// every later number; the changed total stops the build.
static_assert(sizeof(kNameFields) == kElementCount * 8 + 1);

// Elements the masters write without an end tag; the parser makes one.
constexpr char kEmptyFields[] =
    "!DOCTYPE!ENTITY COLSPEC CONTACTIEFFDT   EMPTY   GRAPHIC LOC     LOR     NEWSLTR SPANSPECHEADXR  ";

const std::string& upperTable()
{
    static const std::string table = asciiUpper(std::string_view(kNameFields, kElementCount * 8));
    return table;
}

} // namespace

// The view points into the static table, so it stays valid but has no terminator of its own.
// Numbers 12 and 90 both give "ORGNAME".
std::string_view elementName(int number)
{
    // An out-of-range number gives an empty view instead of reading past the table.
    if (number < 0 || number >= kElementCount) return {};
    std::string_view field(upperTable().data() + number * 8, 8);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    return field;
}

namespace detail {

// Whole 8-character fields only (first row wins).
const ElementIndex& buildElementIndex()
{
    static const ElementIndex index = [] {
        ElementIndex x;
        const std::string& table = upperTable();
        for (int k = 0; k < kElementCount; ++k) {
            ElementEntry& e = x.at(wordOf(table.data() + k * 8));
            // A number of -1 means the word is new. ORGNAME is met at 12 and again at 90, and
            // keeps 12.
            if (e.number < 0) e.number = static_cast<std::int16_t>(k);
        }
        const std::string_view e(kEmptyFields);
        // These fields are not upper-cased here, so they must be written in capitals to match.
        // HEADXR has no row in the name table: its entry keeps number -1, and lookupTag reports it
        // as not found but empty.
        for (std::size_t k = 0; k + 8 <= e.size(); k += 8) x.at(wordOf(e.data() + k)).empty = true;
        return x;
    }();
    return index;
}

} // namespace detail

// With no more known than the view itself, only the name's own bytes are declared readable.
TagLookup lookupTag(std::string_view name) { return lookupTag(name, name.size()); }

} // namespace tamrin
