/*
 * Pulls tokens from a reader until getTag returns 0 and lists them; the file and buffer forms open
 * a local reader first, and the loop they share closes its inputs.
 */
#include "sectiontext/tagreader/TagTokenDump.h"

#include "sectiontext/tagreader/TagServr.h"
#include "sectiontext/util/EscapeBytes.h"

#include <algorithm>

namespace tamrin {

std::string dumpTagTokens(TagServr& reader, bool withTrace)
{
    std::string out;
    if (withTrace)
        reader.setTraceSink([&out](std::string_view line) { out += "# " + escapeTokenText(line) + "\n"; });
    TagRecord tag;
    while (reader.getTag(tag)) {
        if (!reader.pendingText().empty()) out += "text \"" + escapeTokenText(reader.pendingText()) + "\"\n";
        // Indexed by TagKind, so the order must follow its values 0, 1 and 2.
        static constexpr const char* kKinds[] = {"start", "end", "comment"};
        out += kKinds[static_cast<int>(tag.kind)];
        out += " \"" + escapeTokenText(tag.name) + "\"";
        for (const TagAttribute& a : reader.attributes())
            out += " " + escapeTokenText(a.name) + "=\"" + escapeTokenText(a.value) + "\"";
        out += "\n";
    }
    out += "eof\n";
    reader.closeInputs();
    // The sink refers to the local out, so it must be gone before the return.
    reader.setTraceSink(nullptr);
    return out;
}

std::string dumpTagTokensOfFile(const std::string& path, bool withTrace)
{
    TagServr reader;
    reader.setInputFile(path);
    std::string out;
    std::string lastLine; // why the document could not be opened
    reader.setTraceSink([&](std::string_view line) {
        if (withTrace) out += "# " + escapeTokenText(line) + "\n";
        // For a line of blanks only, the search gives npos; min turns that into the line's size,
        // so substr yields an empty text instead of throwing.
        lastLine.assign(line.substr(std::min(line.find_first_not_of(' '), line.size())));
    });
    if (!reader.openDocument(true)) return out + "cannot open " + path + ": " + escapeTokenText(lastLine) + "\n";
    // Otherwise, with withTrace false, the sink for opening would stay attached during the dump.
    reader.setTraceSink(nullptr);
    return out + dumpTagTokens(reader, withTrace);
}

std::string dumpTagTokensOfBuffer(std::string_view buffer, bool withTrace)
{
    TagServr reader;
    reader.setInputBuffer(buffer.data(), buffer.size());
    reader.startMemoryInput();
    return dumpTagTokens(reader, withTrace);
}

} // namespace tamrin
