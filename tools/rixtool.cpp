// rixtool: runs the libraries on files for tests, benchmarks and debugging.
#include "tools/RixtoolCommand.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace rixtool {

std::map<std::string, Command>& commands()
{
    static std::map<std::string, Command> table;
    return table;
}

bool readInputFile(const std::string& path, std::string& contents)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "rixtool: cannot read '" << path << "'\n";
        return false;
    }
    contents.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

} // namespace rixtool

namespace {

void printHelp(std::ostream& out)
{
    out << "usage: rixtool SUBCOMMAND [ARGS...]\n\nSubcommands:\n";
    for (const auto& [name, command] : rixtool::commands())
        out << "  " << command.usage << "\n      " << command.summary << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        printHelp(std::cout);
        return argc < 2 ? 2 : 0;
    }
    auto& table = rixtool::commands();
    auto it = table.find(argv[1]);
    if (it == table.end()) {
        std::cerr << "rixtool: unknown subcommand '" << argv[1] << "'\n";
        printHelp(std::cerr);
        return 2;
    }
    return it->second.run(rixtool::Args(argv + 2, argv + argc));
}
