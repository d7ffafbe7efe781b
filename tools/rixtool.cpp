// rixtool: runs the libraries on files for tests, benchmarks and debugging.
#include "tools/RixtoolCommand.h"

#include <filesystem>
#include <fstream>
#include <iostream>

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
    // Whole blocks at a time: a character iterator took a tenth of a conversion.
    contents.clear();
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(path, ec); !ec) contents.reserve(size);
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0) contents.append(block, static_cast<std::size_t>(in.gcount()));
    return !in.bad();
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
