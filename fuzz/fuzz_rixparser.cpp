// Fuzz target of the section line-format reader and the walks built on it:
// the records, the meta list and the direct export of arbitrary bytes. The
// meta list built the fast way must equal the plain one, record by record.
#include "sectiontext/meta/DocExport.h"
#include "sectiontext/meta/DocExportMeta.h"
#include "sectiontext/lineformat/RixParser.h"
#include "sectiontext/testing/MetaListCompare.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const int formatKind = size ? data[0] % 3 : 0;
    tamrin::RixParser reader(formatKind);
    reader.setText(text ? text : "", size);
    std::size_t records = 0;
    while (reader.readLine())
        if (++records > size + 1) __builtin_trap();

    for (int readFirst = 0; readFirst < 2; ++readFirst) {
        tamrin::DocExportMeta builder(formatKind);
        builder.setText(text ? text : "", size);
        builder.createMetaList(formatKind);
        builder.stateFlag = size > 1 ? data[1] & 1 : 0;
        builder.buildMetaList(readFirst);
        for (const bool attributes : {true, false}) {
            tamrin::DocExportMeta fast(formatKind);
            tamrin::DocExportMeta plain(formatKind);
            for (tamrin::DocExportMeta* b : {&fast, &plain}) {
                b->setText(text ? text : "", size);
                b->createMetaList(formatKind);
                b->stateFlag = builder.stateFlag;
                b->keepAttributes = attributes;
                b->indentPieces = b == &fast;
                b->buildMetaList(readFirst);
            }
            if (!tamrin::testing::listDifference(*fast.metaList, *plain.metaList).empty()) __builtin_trap();
        }

        tamrin::DocExport exporter(formatKind, formatKind, 0);
        exporter.output = std::make_unique<tamrin::DEList>();
        exporter.elements = std::make_unique<std::vector<std::unique_ptr<tamrin::DocStrs>>>();
        exporter.omitSectionEnd = readFirst;
        exporter.setText(text ? text : "", size);
        exporter.exportDirect(readFirst);
    }
    return 0;
}
