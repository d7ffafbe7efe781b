/*
 * Recognises a data file by its first bytes and starts the matching print program with the file's
 * path. The answer is an empty string once the program has been started, or else a message for the
 * user.
 */
#include "shell/bridge/SystemFilePrinter.h"

#include "platform/InputFile.h"
#include "platform/Process.h"

#include <unistd.h>

#include <cstring>

namespace tamrin {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

} // namespace

PrintableKind printableKindOf(std::string_view head)
{
    if (startsWith(head, "%PDF-") || startsWith(head, "%!PS"))
        return PrintableKind::Spooled;
    if (startsWith(head, "{\\rtf") || startsWith(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") ||
        startsWith(head, "PK\x03\x04"))
        return PrintableKind::WordProcessor;
    return PrintableKind::None;
}

SystemFilePrinter::SystemFilePrinter(std::vector<std::string> folders) : folders_(std::move(folders)) {}

std::string SystemFilePrinter::print(const std::string& path)
{
    InputFile file = InputFile::open(path, 0);
    if (!file.ok())
        return file.error();
    // Eight bytes hold the longest signature tested, the one beginning D0 CF. A failed or empty
    // read leaves an empty view, which matches no signature, so the file is refused as None.
    char head[8] = {};
    const ssize_t n = ::pread(file.fd(), head, sizeof head, 0);
    const PrintableKind kind = printableKindOf(std::string_view(head, n > 0 ? static_cast<std::size_t>(n) : 0));
    std::string program;
    std::vector<std::string> args;
    if (kind == PrintableKind::Spooled) {
        program = findProgramIn(folders_, "lp");
        // The "--" ends lp's options, so a path that begins with a dash is still taken as a file
        // name.
        args = {"--", path};
    } else if (kind == PrintableKind::WordProcessor) {
        program = findProgramIn(folders_, "soffice");
        args = {"--headless", "--norestore", "-p", path};
    } else {
        return "no application prints the file '" + path + "'.";
    }
    if (program.empty())
        return kind == PrintableKind::Spooled ? "the print spooler (lp) is not installed."
                                              : "LibreOffice (soffice) is not installed.";
    const ProcessOutcome outcome = runProcess(program, args, false);
    // Only a failed start is reported; the other outcome states give the empty answer.
    if (outcome.state == ProcessOutcome::State::NotStarted)
        return "'" + program + "' could not be started (" + std::strerror(outcome.error) + ").";
    return {};
}

} // namespace tamrin
