#include "sectiontext/export/RtfSectionExport.h"

#include "sectiontext/util/FileUtils.h"
#include "sectiontext/export/WordExport.h"

namespace tamrin {

RtfSectionExport exportSectionToRtf(std::string_view sectionText, const SectionExportOptions& options)
{
    RtfSectionExport result;
    const SectionTextFormat format = readSectionFormat(sectionText);
    if (!format.ok) {
        result.error = format.error;
        return result;
    }
    WordExport exporter(options, format.formatKind, format.language);
    exporter.useSectionFont(format.fontName, format.fontSize);
    result.lines = exporter.run(sectionText);
    result.ok = !result.lines.empty();
    if (!result.ok)
        result.error = "the section has no text";
    return result;
}

std::string rtfFileText(const LineList& lines)
{
    std::string text;
    writeStringListLines(text, lines, kLineJoinByte);
    return text;
}

StoreError writeRtfFile(const std::string& path, const LineList& lines)
{
    return writeBufferToFile(path, rtfFileText(lines), openflag::modeCreate | openflag::modeWrite);
}

} // namespace tamrin
