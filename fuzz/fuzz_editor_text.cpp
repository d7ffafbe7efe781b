// The section editor's text model: whatever bytes it opens, saving the rows
// untouched writes the same bytes, and a row added in front reads back first.
#include "editor/text/SectionText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const tamrin::SectionText text(bytes, size ? data[0] % 3 : 0);
    if (text.encode(text.records()).bytes != bytes) std::abort();
    std::vector<tamrin::EditorRecord> rows = text.records();
    if (!rows.empty()) {
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(size % rows.size()));
        rows.insert(rows.begin(), tamrin::EditorRecord{2, QStringLiteral("new~"), {0, 1, 2, 3}});
        const tamrin::SectionText saved(text.encode(rows).bytes, text.formatKind());
        // A broken format line (one without its line end) is kept as it is,
        // but where the next reader ends it may then depend on the rows after it.
        if (saved.formatLine() == text.formatLine() &&
            (saved.records().empty() || saved.records().front().text != QStringLiteral("new~")))
            std::abort();
    }
    return 0;
}
