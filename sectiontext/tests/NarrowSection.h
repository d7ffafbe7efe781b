#pragma once
// A section of the narrow layout made in a test: a one-line header, the blank
// line that ends it, then the given body records, built into a meta list.
#include "sectiontext/meta/DocExportMeta.h"

#include <string>

namespace tamrin::testing {

// A paragraph record of level 1 and a plain record.
inline std::string para(const std::string& text) { return "\x01" + text + "\n"; }
inline std::string plain(const std::string& text) { return std::string(1, '\0') + text + "\n"; }

struct NarrowSection {
    explicit NarrowSection(const std::string& body) : text(plain("SECTION 09900") + plain("") + body), meta(1)
    {
        meta.setText(text);
        meta.createMetaList(1);
        meta.buildMetaList(0);
    }
    std::string text; // the reader and the list refer to it
    DocExportMeta meta;
};

} // namespace tamrin::testing
