#pragma once
// Subcommands of the developer tool register themselves here, one file each.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rixtool {

using Args = std::vector<std::string>;
using Handler = std::function<int(const Args&)>;

struct Command {
    std::string usage;   // e.g. "meta FILE.mas"
    std::string summary; // one line for --help
    Handler run;
};

std::map<std::string, Command>& commands();

// Reads a whole input file; false (and a message on standard error) when it
// cannot be read.
bool readInputFile(const std::string& path, std::string& contents);

struct Register {
    Register(const std::string& name, Command command) { commands()[name] = std::move(command); }
};

} // namespace rixtool
