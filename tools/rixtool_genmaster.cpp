// rixtool genmaster N [SEED]: a master file of N generated sections shaped
// like a published master, written to standard output.
#include "master/testing/GeneratedMaster.h"
#include "tools/RixtoolCommand.h"

#include <iostream>

using rixtool::parseNumber;

static rixtool::Register reg("genmaster", {"genmaster N [SEED]", "write a generated master of N sections",
    [](const rixtool::Args& a) {
        unsigned long sections = 0, seed = 1;
        if (a.empty() || a.size() > 2 || !parseNumber(a[0], sections) || sections > 100000 ||
            (a.size() == 2 && (!parseNumber(a[1], seed) || seed > 0xFFFFFFFFul))) {
            std::cerr << "usage: rixtool genmaster N [SEED]   (N at most 100000)\n";
            return 2;
        }
        const std::string sgml = tamrin::testing::generatedMaster(static_cast<int>(sections), static_cast<std::uint32_t>(seed));
        std::cout.write(sgml.data(), static_cast<std::streamsize>(sgml.size()));
        return std::cout ? 0 : 1;
    }});
