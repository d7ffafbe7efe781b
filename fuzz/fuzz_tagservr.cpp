// The SGML tag reader on hostile input: a master held in memory, and a tree
// of text pushed as nested buffers, must give tokens without overrunning.
// Read with its shortcuts (the source read ahead in blocks, answers
// remembered), it must give the tokens and trace lines of the plain reading.
#include "sectiontext/tagreader/TagServr.h"
#include "sectiontext/tagreader/TagTokenDump.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    tamrin::TagServr reader;
    std::size_t traced = 0;
    reader.setTraceSink([&traced](std::string_view line) { traced += line.size(); });
    reader.setInputBuffer(text, size);
    if (!reader.startMemoryInput()) return 0;
    tamrin::TagRecord tag;
    std::string_view approval;
    reader.getElementText("APRVLDT", approval, 640);
    // Bounded: every token consumes input (the master's own bytes and those
    // pushed back in), so this count is never reached on a sound reader.
    std::size_t input = size;
    for (std::size_t tokens = 0; reader.getTag(tag); ++tokens) {
        if (tokens > 4 * input + 16) __builtin_trap();
        // Paragraphs parse text of their own as nested input.
        if (tag.kind == tamrin::TagKind::Start && tag.name == "p" && reader.inputLevel() < 3 &&
            reader.pushBuffer(text, size / 2, false))
            input += size / 2;
    }
    reader.closeInputs();

    std::string listings[2];
    for (const bool fast : {true, false}) {
        tamrin::TagServr one;
        one.setFastPaths(fast);
        one.setInputBuffer(text, size);
        one.startMemoryInput();
        listings[fast ? 0 : 1] = tamrin::dumpTagTokens(one, true);
    }
    if (listings[0] != listings[1]) __builtin_trap();
    return 0;
}
