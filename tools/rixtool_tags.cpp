// rixtool tags: the tag reader's token stream of a master file.
#include "tools/RixtoolCommand.h"

#include "sectiontext/TagTokenDump.h"

#include <iostream>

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
        const std::string out = tamrin::dumpTagTokensOfFile(path, trace);
        std::cout << out;
        return out.find("eof\n") == std::string::npos ? 1 : 0;
    }});
