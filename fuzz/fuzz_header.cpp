// Fuzz target of the header engine: a random layout (from the first bytes),
// then a random section head (line format or SGML) read, rendered and rebuilt.
#include "sectiontext/util/ByteCodec.h"
#include "store/headers/HDRUtils.h"
#include "store/file/SectionRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// layoutFrom reads up to data[11] (5 + i % 7 peaks at 11, the other indexes wrap by this
// constant), so a smaller value would read past the caller's array.
constexpr std::size_t kLayoutBytes = 12;

// Layout bytes: type, rows, width, item count, then item bounds from a seed.
tamrin::HdrLayout layoutFrom(const uint8_t* data)
{
    tamrin::HdrLayout layout = tamrin::HdrLayout::makeDefault();
    layout.setLayoutType(data[0] % 3, data[0] & 0x80);
    // An even second byte keeps the default layout with just its type set; an odd one puts raw
    // bytes over the sizes and the first eight items, with no range check.
    if (data[1] & 1) {
        layout.rows = data[2];
        layout.width = data[3];
        layout.itemCount = data[4];
        for (int i = 0; i < 8; ++i) {
            tamrin::HdrLayoutItem& cell = layout.items[static_cast<std::size_t>(i)];
            const uint8_t b = data[5 + i % 7];
            cell.firstColumn = static_cast<uint8_t>(b * (i + 1));
            // The sum wraps at 256, so an item can end before it starts: with data[6] and data[7]
            // both 100, item 1 gets first column 200 and last column 44.
            cell.lastColumn = static_cast<uint8_t>(cell.firstColumn + data[(6 + i) % kLayoutBytes]);
            cell.firstRow = static_cast<uint8_t>(b % 13);
            // Rows cannot wrap: the first is at most 12 and the last at most 12 + 11 = 23.
            cell.lastRow = static_cast<uint8_t>(cell.firstRow + data[(7 + i) % kLayoutBytes] % 12);
            cell.gap = static_cast<uint8_t>(b % 4);
            cell.justification = (b & 0x10) ? 3 : 1;
        }
    }
    return layout;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tamrin;
    // Input shorter than the layout bytes leaves zeros here and an empty text. These bytes also
    // pick the languages and flags below, so one byte can steer several settings.
    uint8_t header[kLayoutBytes] = {};
    for (std::size_t i = 0; i < kLayoutBytes && i < size; ++i)
        header[i] = data[i];
    const std::size_t skip = size < kLayoutBytes ? size : kLayoutBytes;
    const std::string text(reinterpret_cast<const char*>(data) + skip, size - skip);
    const HdrLayout layout = layoutFrom(header);

    HDRUtils engine;
    engine.language = header[1] >> 7;
    engine.classifyLayout(layout);
    engine.reset();
    engine.loadLayoutGrid(&layout);
    SectionFormat format = 0;
    engine.chkSectionBuffer(text.data(), text.size(), format);
    const bool lineMarks = header[1] & 2;
    // The format is fixed to LineFormat here, whatever chkSectionBuffer reported.
    if (engine.parseSectionHeader({}, text, sectionformat::LineFormat, lineMarks, false)) {
        if (engine.sectionNumberText().size() > 28 || engine.headerLineCount > HeaderLines::kSlots)
            __builtin_trap();
        std::string rebuilt;
        // A rebuilt head is read by a fresh engine, so nothing left from the first parse can help
        // it; that second result is not compared.
        if (engine.storeRix1Header(&rebuilt, text, layout) == 0) {
            HDRUtils again;
            again.classifyLayout(layout);
            again.reset();
            again.parseSectionHeader({}, rebuilt, sectionformat::LineFormat, lineMarks, false);
        }
    }
    // Whatever form detection finds (an SGML head goes through the master
    // parser's header pass).
    HDRUtils detected;
    detected.language = header[2] % 3;
    detected.classifyLayout(layout);
    detected.reset();
    detected.parseSectionHeader({}, text, sectionformat::Unknown, lineMarks, header[2] & 4);

    // The same bytes as the header lines of an imported document.
    std::vector<std::string> lines;
    // At most 12 lines are taken. Empty lines inside the text are kept, but a final line feed adds
    // none: "a\n" gives one line.
    for (std::size_t start = 0; start < text.size() && lines.size() < 12;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    HDRUtils imported;
    imported.classifyLayout(layout);
    imported.reset();
    imported.analyseHeaderLines(lines);

    // Set by hand, so the layout step runs even when the parse above failed.
    engine.headerLoaded = 1;
    engine.setHdrDataIntoLayout(layout.itemCount, layout.rows, layout.width);
    std::string out;
    int changed = 0;
    copySectionRecords(out, text);
    // The copy may grow only slightly: 1000 bytes of text may become at most 1000 + 6 + 2 = 1008.
    if (out.size() > text.size() + text.size() / 163 + 2)
        __builtin_trap();
    convertLineTextCodePage(out, changed, text, header[2] & 1);
    return 0;
}
