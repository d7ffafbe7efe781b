// rixtool refs FILE...: the section numbers and standard designations that
// sections in the line format cite, each with the places it stands.
#include "platform/FixedField.h"
#include "sectiontext/meta/CompileMetaDataReferences.h"
#include "tools/RixtoolMetaInput.h"

#include <iostream>
#include <string>

namespace {

// "at 3:12" for each occurrence: the record's place in the list and the column in its text.
template <class Occurrence>
std::string places(const tamrin::ItemElement& item, const tamrin::MyMetaList& list)
{
    std::string s;
    if (!item.occurrences()) return s;
    for (tamrin::SRTItemInstance* o : *item.occurrences()) {
        const auto* at = static_cast<const Occurrence*>(o);
        std::size_t index = 0;
        while (index < list.size() && list.records[index].get() != at->record) ++index;
        s += " " + (index < list.size() && !list.records[index]->number.empty() ? list.records[index]->number : "#" + std::to_string(index)) +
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
        if (!list) {
            ++failed;
            continue;
        }
        tamrin::CListRefIDElement references;
        tamrin::CListStdNoElement standards;
        tamrin::CompileMetaDataReferences pass(*list, &references, &standards);
        pass.exportToList(0, 1);
        std::cout << path << "\n";
        references.forEach([&](const tamrin::RefIDElem& r) {
            std::cout << "  section " << rixtool::shown(r.numberText()) << " x" << r.occurrenceCount;
            if (*r.title) std::cout << " \"" << tamrin::ansiToUtf8(tamrin::fieldText(r.title)) << "\"";
            std::cout << " at" << places<tamrin::RefIDItemInstance>(r, *list) << "\n";
        });
        standards.forEach([&](const tamrin::StdNoElem& s) {
            std::cout << "  standard " << rixtool::shown(s.key()) << " x" << s.occurrenceCount << " at"
                      << places<tamrin::StdNoItemInstance>(s, *list) << "\n";
        });
    }
    return failed ? 2 : 0;
}

} // namespace

static rixtool::Register reg("refs", {"refs FILE...",
                                      "print the section numbers and standards that sections in the line format cite",
                                      runRefs});
