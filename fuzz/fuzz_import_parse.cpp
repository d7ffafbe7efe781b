// Fuzz target: the readers of imported documents over arbitrary bytes: the
// RTF page-header reader and the paragraph parser (both divisions flags).
#include "store/import/PARParse.h"
#include "store/import/RTFParse.h"

#include <cstdlib>
#include <string_view>

using namespace tamrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RTFParse rtf(text, 8);
    rtf.parseDocument(size % 2 == 0);
    if (rtf.lines().size() > 8)
        std::abort();
    for (bool division : {false, true}) {
        PARParse parser(text, division, false);
        ParagraphTable table;
        std::size_t total = 0;
        while (parser.fillTable(table)) {
            if (table.entries.size() > ParagraphTable::kCapacity)
                std::abort();
            for (const ImportParagraph& p : table.entries)
                if (p.level > 11 && p.level != PARParse::kWarningLevel)
                    std::abort();
            total += table.entries.size();
            if (total > 2 * size + 2)
                std::abort(); // every paragraph consumes text
        }
    }
    return 0;
}
