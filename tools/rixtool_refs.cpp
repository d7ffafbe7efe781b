// rixtool refs FILE...: the section numbers and standard designations that
// sections in the line format cite, each with the places it stands.
#include "platform/FixedField.h"
#include "sectiontext/meta/CompileMetaDataReferences.h"
#include "tools/RixtoolMetaInput.h"

#include <iostream>
#include <string>
#include <unordered_map>

namespace {

// Each record's place in its list, looked up once per occurrence.
using RecordPlaces = std::unordered_map<const tamrin::DocMeta*, std::size_t>;

// Maps each record's address to its index, so an occurrence finds its place without a search
// through the list. The keys are plain pointers: the map is good only while the list keeps these
// same records in this order.
RecordPlaces placesOf(const tamrin::MyMetaList& list)
{
    RecordPlaces places;
    places.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) places.emplace(list.records[i].get(), i);
    return places;
}

// "at 3:12" for each occurrence: the record's place in the list and the column in its text.
template <class Occurrence>
std::string places(const tamrin::ItemElement& item, const tamrin::MyMetaList& list, const RecordPlaces& index)
{
    // An item without occurrences gives an empty string.
    std::string s;
    if (!item.occurrences()) return s;
    for (tamrin::SRTItemInstance* o : *item.occurrences()) {
        // The cast is unchecked, so the caller must name the occurrence type that belongs to the
        // item's list.
        const auto* at = static_cast<const Occurrence*>(o);
        const auto found = index.find(at->record);
        // A record not in the index gets the list size, one past the last valid place, which the
        // next line tests before it touches the list.
        const std::size_t i = found == index.end() ? list.size() : found->second;
        // The record's own number is preferred, its index being the fallback: at index 3 and
        // position 12, a record numbered "1.2" gives " 1.2:12", one without a number " #3:12".
        s += " " + (i < list.size() && !list.records[i]->number.empty() ? list.records[i]->number : "#" + std::to_string(i)) +
             ":" + std::to_string(at->position);
    }
    return s;
}

int runRefs(const rixtool::Args& a)
{
    if (a.empty()) {
        std::cerr << "usage: rixtool refs FILE...\n";
        return 2;
    }
    int failed = 0;
    for (const std::string& path : a) {
        std::string text;
        std::unique_ptr<tamrin::MyMetaList> list;
        if (rixtool::readSectionText("refs", path, text)) list = rixtool::sectionMetaList("refs", path, text);
        // The list stays null when either the reading or the building fails; the file is counted
        // and the run goes on with the next.
        if (!list) {
            ++failed;
            continue;
        }
        tamrin::CListRefIDElement references;
        tamrin::CListStdNoElement standards;
        tamrin::CompileMetaDataReferences pass(*list, &references, &standards);
        // This pass has to run before the two lists are walked below; both were handed to it
        // empty.
        pass.exportToList(0, 1);
        const RecordPlaces index = placesOf(*list);
        std::cout << path << "\n";
        references.forEach([&](const tamrin::RefIDElem& r) {
            std::cout << "  section " << rixtool::shown(r.numberText()) << " x" << r.occurrenceCount;
            // A title whose first character is the terminator is left out, quotes included.
            if (*r.title) std::cout << " \"" << tamrin::ansiToUtf8(tamrin::fieldText(r.title)) << "\"";
            std::cout << " at" << places<tamrin::RefIDItemInstance>(r, *list, index) << "\n";
        });
        standards.forEach([&](const tamrin::StdNoElem& s) {
            std::cout << "  standard " << rixtool::shown(s.key()) << " x" << s.occurrenceCount << " at"
                      << places<tamrin::StdNoItemInstance>(s, *list, index) << "\n";
        });
    }
    // One failed file is enough for exit 2, even when the others were printed.
    return failed ? 2 : 0;
}

} // namespace

static rixtool::Register reg("refs", {"refs FILE...",
                                      "print the section numbers and standards that sections in the line format cite",
                                      runRefs});
