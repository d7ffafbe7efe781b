// rixtool tags: the tag reader's token stream of a master file.
#include "tools/RixtoolCommand.h"

#include "sectiontext/tagreader/TagTokenDump.h"

#include <iostream>

// Prints the token dump of a master file and judges success by how the dump ends. The whole dump
// is printed first, even when the reader stopped early; then a missing "eof" line at the end makes
// the exit status 1.
static rixtool::Register reg("tags", {"tags [--trace] FILE.sgm",
    "print the SGML tag reader's tokens (text, start, end, comment), with --trace its trace lines",
    [](const rixtool::Args& a) {
        bool trace = false;
        std::string path;
        for (const std::string& arg : a) {
            if (arg == "--trace") trace = true;
            else path = arg;
        }
        if (path.empty()) {
            std::cerr << "usage: rixtool tags [--trace] FILE.sgm\n";
            return 2;
        }
        if (!rixtool::checkInputFile(path)) return 1;
        const std::string out = tamrin::dumpTagTokensOfFile(path, trace);
        std::cout << out;
        if (out.ends_with("eof\n"))
            return 0;
        // The reader stopped early: its last line says why.
        const std::size_t last = out.rfind('\n', out.size() - 2);
        // Repeats just the last line. The search starts before the final newline: in "a\nbad\n" it
        // finds the newline at 1, and "bad" is shown.
        std::cerr << "rixtool tags: " << out.substr(last == std::string::npos ? 0 : last + 1);
        return 1;
    }});
