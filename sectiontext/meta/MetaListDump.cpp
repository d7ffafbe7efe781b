/*
 * Turns a meta list into text: a header line with the format and record count, then the records in
 * list order under zero-based indices. Any change of wording or spacing here changes the expected
 * dumps.
 */
#include "sectiontext/meta/MetaListDump.h"

#include "sectiontext/meta/DocMetaType.h"
#include "sectiontext/util/EscapeBytes.h"

namespace tamrin {

std::string dumpMetaList(const MyMetaList& list)
{
    std::string s = "# meta list: format " + std::to_string(list.formatKind) + ", " +
                    std::to_string(list.size()) + " records\n";
    std::size_t index = 0;
    for (const auto& r : list.records) {
        s += "[" + std::to_string(index++) + "] " + std::string(metaTypeName(r->type)) +
             " code=" + std::to_string(r->elementCode) + " mode=" + std::to_string(r->layoutMode);
        // One set field of the three prints them all; a record with none of them gets no number
        // part.
        if (!r->number.empty() || !r->numberAttributes.empty() || r->numberGap)
            s += " number=\"" + escapeBytes(r->number) + "\" numberAttributes=\"" + escapeBytes(r->numberAttributes) +
                 "\" gap=" + std::to_string(r->numberGap);
        s += "\n  text: \"" + escapeBytes(r->text) + "\"\n";
        if (!r->attributeText.empty()) s += "  attributes: \"" + escapeBytes(r->attributeText) + "\"\n";
    }
    return s;
}

} // namespace tamrin
