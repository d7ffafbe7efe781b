#pragma once
// The command line: language switches ("-f", "-e", "/f", "/e" in any case;
// the last wins over the profile), the framework's embedding and automation
// switches, and a file to open. Only '-' parameters and exactly "/f" and "/e"
// are switches, so an absolute path is always a file.
#include <optional>
#include <string>
#include <vector>

namespace tamrin {

struct RixCmdLn {
    std::optional<int> language; // 0 English, 1 French
    bool runEmbedded = false;
    bool runAutomated = false;
    bool showSplash = true;
    // "--help" / "-h" and "--version": print and end before any window.
    bool showUsage = false;
    bool showVersion = false;
    std::string fileName;

    // Reads the parameters after the program's name.
    static RixCmdLn parse(const std::vector<std::string>& parameters);
    // What "--help" and "--version" print.
    static std::string usageText();
    static std::string versionText();
};

} // namespace tamrin
