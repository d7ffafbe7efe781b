#pragma once
// The sections of a structured master that holds more than one (a division,
// a whole master, a mini-specification beside its sections): each section
// element cut out whole, with the file's document type line in front, so it
// can be added as a section file of its own.
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

struct MasterUnit {
    std::string id;     // the element's ID attribute, empty when none
    std::string number; // the header's number as written ("03 11 00"), empty when none
    std::string sgml;   // a master file of this one section
};

// Every sect, sectl2-4 and minispec element with its end tag, in file order.
// Text that is no master gives none.
std::vector<MasterUnit> masterSectionUnits(std::string_view sgml);

} // namespace tamrin
