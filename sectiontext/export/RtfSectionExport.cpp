/*
 * Exports a section text to RTF, either as a list of lines or appended straight to a file's text.
 * Both entry points go through exportWith, which reads the format line, sets up a WordExport from
 * it and hands that to the caller's lambda. rtfFileText and writeRtfFile then turn a line list
 * into file content.
 */
#include "sectiontext/export/RtfSectionExport.h"

#include "sectiontext/util/FileUtils.h"
#include "sectiontext/export/WordExport.h"

namespace tamrin {

namespace {

// Runs the exporter made for the section's format line; fills result's error
// when there is nothing to export.
template <class Run>
RtfSectionExport exportWith(std::string_view sectionText, const SectionExportOptions& options, Run run)
{
    RtfSectionExport result;
    const SectionTextFormat format = readSectionFormat(sectionText);
    // A format line that can't be read ends the export here, before an exporter exists or the
    // lambda has touched fileText.
    if (!format.ok) {
        result.error = format.error;
        return result;
    }
    WordExport exporter(options, format.formatKind, format.language);
    exporter.useSectionFont(format.fontName, format.fontSize);
    result.ok = run(exporter, result);
    if (!result.ok)
        result.error = "the section has no text";
    return result;
}

} // namespace

RtfSectionExport exportSectionToRtf(std::string_view sectionText, const SectionExportOptions& options)
{
    return exportWith(sectionText, options, [&](WordExport& exporter, RtfSectionExport& result) {
        result.lines = exporter.run(sectionText);
        // An empty line list counts as failure, which exportWith reports as a section without
        // text.
        return !result.lines.empty();
    });
}

RtfSectionExport appendSectionRtfFileText(std::string_view sectionText, const SectionExportOptions& options,
                                          std::string& fileText)
{
    return exportWith(sectionText, options, [&](WordExport& exporter, RtfSectionExport&) {
        return exporter.runToFileText(sectionText, fileText);
    });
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
