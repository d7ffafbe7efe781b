#include "shell/application/RixCmdLn.h"

#include "master/parser/AsciiCase.h"

namespace tamrin {
namespace {

bool isSwitch(const std::string& p)
{
    if (!p.empty() && p[0] == '-')
        return true;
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
        const std::string name = asciiLower(p.substr(p.size() > 1 && p[1] == '-' ? 2 : 1));
        if (name == "f")
            line.language = 1;
        else if (name == "e")
            line.language = 0;
        else if (name == "embedding") {
            line.runEmbedded = true;
            line.showSplash = false;
        } else if (name == "automation") {
            line.runAutomated = true;
            line.showSplash = false;
        }
    }
    if (!line.fileName.empty())
        line.showSplash = false;
    return line;
}

} // namespace tamrin
