// rixtool: runs the libraries on files for tests, benchmarks and debugging.
#include "tools/RixtoolCommand.h"
#include "tools/OrderedFileRun.h"

#include "platform/InputFile.h"
#include "platform/Services.h"

#include <exception>
#include <iostream>

namespace rixtool {

// Runs one subcommand per process: the table kept here maps each name to its usage, summary and
// handler, and main looks up its first argument and calls that handler with the rest. Register
// objects fill the table from static constructors, so it is a function-local static, built on
// first use whichever source file initialises first. Messages from the libraries and the input
// checks go through errors(), which keeps them with the file a worker thread has in hand.
std::map<std::string, Command>& commands()
{
    static std::map<std::string, Command> table;
    return table;
}

namespace {

// An input the tool can work on: a regular, non-empty file within the bound.
bool opened(tamrin::InputFile& file, const std::string& path)
{
    if (!file.ok()) {
        errors() << "rixtool: " << file.error() << "\n";
        return false;
    }
    if (file.size() == 0) {
        errors() << "rixtool: WARNING - '" << path << "' is empty, there is nothing to read\n";
        return false;
    }
    return true;
}

} // namespace

bool checkInputFile(const std::string& path, std::uint64_t maxBytes)
{
    tamrin::InputFile file = tamrin::InputFile::open(path, maxBytes);
    return opened(file, path);
}

bool readInputFile(const std::string& path, std::string& contents, std::uint64_t maxBytes)
{
    tamrin::InputFile file = tamrin::InputFile::open(path, maxBytes);
    if (!opened(file, path)) {
        // A refused file leaves no text from an earlier read in the caller's string.
        contents.clear();
        return false;
    }
    if (!file.readAll(contents)) {
        errors() << "rixtool: " << file.error() << "\n";
        return false;
    }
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

// What the libraries would show in a box or write to the program's log goes
// to standard error, so no warning of a run is lost.
class StandardErrorServices final : public tamrin::Notifier, public tamrin::Log {
public:
    tamrin::Answer show(tamrin::Severity severity, std::string_view text, tamrin::Buttons buttons,
                        std::string_view) override
    {
        // Indexed by the value of severity, so the order here must match the enumerators of
        // tamrin::Severity.
        static constexpr const char* kLabels[] = {"note", "warning", "error", "question"};
        rixtool::errors() << "rixtool: " << kLabels[static_cast<int>(severity)] << ": " << text << "\n";
        // Nobody is there to answer, so a yes/no question is taken as Yes and the run goes on
        // without waiting.
        return (buttons == tamrin::Buttons::YesNo || buttons == tamrin::Buttons::YesNoCancel) ? tamrin::Answer::Yes
                                                                                              : tamrin::Answer::Ok;
    }
    void write(std::string_view line) override { rixtool::errors() << "rixtool: log: " << line << "\n"; }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        printHelp(std::cout);
        // Help that was asked for is a success; a call without arguments prints the same text but
        // exits with 2, as a usage error.
        return argc < 2 ? 2 : 0;
    }
    auto& table = rixtool::commands();
    auto it = table.find(argv[1]);
    if (it == table.end()) {
        std::cerr << "rixtool: unknown subcommand '" << argv[1] << "'\n";
        printHelp(std::cerr);
        return 2;
    }
    StandardErrorServices services;
    tamrin::setNotifier(&services);
    tamrin::setLog(&services);
    int status = 1;
    try {
        status = it->second.run(rixtool::Args(argv + 2, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "rixtool " << argv[1] << ": " << e.what() << "\n";
        status = 1;
    }
    // Both pointers refer to the local services object, so they are reset before it is destroyed,
    // also after a handler threw a std::exception.
    tamrin::setLog(nullptr);
    tamrin::setNotifier(nullptr);
    return status;
}
