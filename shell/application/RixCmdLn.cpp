/*
 * Turns the parameters into a RixCmdLn in one pass, each being either a switch or a file name.
 * Nothing is reported as an error: unknown switches and file names after the first are dropped
 * silently. The fields are only set here; acting on them is left to the caller.
 */
#include "shell/application/RixCmdLn.h"

#include "master/parser/AsciiCase.h"

namespace tamrin {
namespace {

bool isSwitch(const std::string& p)
{
    if (!p.empty() && p[0] == '-')
        return true;
    // The length test keeps paths such as "/front.spp" or "/e/a.spp" out of the switches.
    return p.size() == 2 && p[0] == '/' && (p[1] == 'f' || p[1] == 'F' || p[1] == 'e' || p[1] == 'E');
}

} // namespace

RixCmdLn RixCmdLn::parse(const std::vector<std::string>& parameters)
{
    RixCmdLn line;
    for (const std::string& p : parameters) {
        if (p.empty())
            continue;
        if (!isSwitch(p)) {
            if (line.fileName.empty())
                line.fileName = p;
            continue;
        }
        // Drops one dash or two, so "--help" gives "help", "-F" and "/F" give "f", and "--f" works
        // like "-f". The size test guards p[1] for a lone "-", which leaves an empty name and
        // matches nothing.
        const std::string name = asciiLower(p.substr(p.size() > 1 && p[1] == '-' ? 2 : 1));
        if (name == "f")
            line.language = 1;
        else if (name == "e")
            line.language = 0;
        else if (name == "help" || name == "h" || name == "?")
            line.showUsage = true;
        else if (name == "version")
            line.showVersion = true;
        else if (name == "embedding") {
            line.runEmbedded = true;
            line.showSplash = false;
        } else if (name == "automation") {
            line.runAutomated = true;
            line.showSplash = false;
        }
    }
    // Done after the loop, so a file name hides the splash wherever it stands among the switches.
    if (!line.fileName.empty())
        line.showSplash = false;
    return line;
}

std::string RixCmdLn::usageText()
{
    return "Usage: tamrin [-e | -f] [PROJECT]\n"
           "Opens the project file PROJECT (.spp), or a new project, in Tamrin, the editor of\n"
           "construction specifications.\n"
           "\n"
           "  -e           English interface\n"
           "  -f           French interface (the last of -e and -f wins over the saved choice)\n"
           "  -h, --help   print this text and end\n"
           "  --version    print the program's version and end\n"
           "\n"
           "Without a display the program cannot start; QT_QPA_PLATFORM=offscreen runs it without one.\n";
}

std::string RixCmdLn::versionText() { return std::string("tamrin ") + TAMRIN_VERSION + "\n"; }

} // namespace tamrin
