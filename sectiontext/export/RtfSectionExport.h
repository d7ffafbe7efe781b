#pragma once
// The RTF export of a section text in the line format, as a file holds it:
// its format line says the indent layout, the language and the font.
#include "platform/StoreError.h"
#include "sectiontext/export/SectionExportOptions.h"
#include "sectiontext/lineformat/SectionTextFormat.h"
#include "sectiontext/util/LineList.h"

#include <string>
#include <string_view>

namespace tamrin {

struct RtfSectionExport {
    bool ok = false;
    std::string error;              // why nothing was exported
    LineList lines;                 // the RTF, one output line each
};

RtfSectionExport exportSectionToRtf(std::string_view sectionText, const SectionExportOptions& options);

// The same export appended to fileText as the .rtf file holds it (what
// rtfFileText makes of the lines above), written as each part is done and
// never held as lines: ok and error as above, lines left empty; on a failure
// fileText is as it was.
RtfSectionExport appendSectionRtfFileText(std::string_view sectionText, const SectionExportOptions& options,
                                          std::string& fileText);

// The line format ends the first half of a word broken across two lines with
// this byte; the export writes it as an RTF escape at the end of the line.
inline constexpr int kLineJoinByte = 0xB8;

// The export's lines as the .rtf file holds them: CR LF after each, and a
// line ending in the escape of the line-join byte cut before it, so the
// broken word reads whole in the word processor.
std::string rtfFileText(const LineList& lines);
// Writes that text to path atomically: 0 or the write's StoreError.
StoreError writeRtfFile(const std::string& path, const LineList& lines);

} // namespace tamrin
