/*
 * Looks up the label of a record type by position, so each name must stay at its type's value, as
 * "Header" at 15.
 */
#include "sectiontext/meta/DocMetaType.h"

namespace tamrin {

std::string_view metaTypeName(int type)
{
    static constexpr std::string_view names[] = {
        "(reserved)", "None",   "GO1ToW", "GOWTo1", "GORToE", "GOLToE",   "GOWToE",   "GOLToR",
        "GOWToR",     "GORToL", "GOLToL", "GOWToL", "GORToW", "GOLToW",   "GOWToW",   "Header",
        "Body",       "Footer", "RtTbl",  "Table",  "CSCTtl", "RixTtl",   "Part",     "Option",
        "BlnkPart",   "BlnkFull", "SpecNote", "(reserved)", "Para"};
    // Negative types and those past the table get "(unknown)".
    if (type < 0 || type >= static_cast<int>(std::size(names))) return "(unknown)";
    return names[type];
}

} // namespace tamrin
