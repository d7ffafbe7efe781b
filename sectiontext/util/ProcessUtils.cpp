/*
 * Starts helper programs by absolute path, shows generated text in the program's own window and
 * hands documents to the desktop's opener. Programs start through runProcess, whose outcome
 * becomes a warning box, a log line or a result number. runProgram and showTextInNotepad answer
 * with a bool, while shellExecuteWithMessage first settles on a number and lets
 * shellExecuteErrorText word it for the caller. absolutePath serves both the existence checks and
 * the URL given to the opener, so both concern the same file.
 */
#include "sectiontext/util/ProcessUtils.h"

#include "platform/PrivateTemp.h"
#include "platform/Process.h"
#include "platform/Services.h"
#include "platform/WriteAll.h"
#include "sectiontext/util/FileUtils.h"

#include <QByteArray>
#include <QFile>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

// Only the two missing-file errors obey quietWhenMissing; every other errno is shown. One without
// a text of its own is raised as an Error instead of a Warning: errno 5 gives "Error (unknown: -1
// - 5) running command interpreter!".
void reportStartFailure(int error, bool quietWhenMissing)
{
    const char* text = nullptr;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        if (quietWhenMissing)
            return;
        text = "Error locating / running executable!";
        break;
    case E2BIG: text = "Error: command interpreter argument list is too big!"; break;
    case ENOEXEC: text = "Specified file not executable!"; break;
    case ENOMEM: text = "Error allocating memory for command interpreter!"; break;
    case EACCES: text = "Error: file access permission violation!"; break;
    case EINVAL: text = "Error: mode argument is invalid!"; break;
    default: {
        char buf[96];
        std::snprintf(buf, sizeof buf, "Error (unknown: %d - %d) running command interpreter!", -1, error);
        notifier().show(Severity::Error, buf);
        return;
    }
    }
    notifier().show(Severity::Warning, text);
}

bool hasUrlScheme(const std::string& file)
{
    for (const char* scheme : {"http://", "https://", "ftp://", "mailto:"})
        if (file.size() > std::strlen(scheme) && file.compare(0, std::strlen(scheme), scheme) == 0)
            return true;
    return false;
}

std::string absolutePath(const std::string& file, const std::string& folder)
{
    if (!file.empty() && file[0] == '/')
        return file;
    std::error_code ec;
    const fs::path base = folder.empty() ? fs::current_path(ec) : fs::path(folder);
    // The joined path is normalised as text, without asking the file system: "../b.txt" against
    // "/home/u/a" gives "/home/u/b.txt".
    return (base / file).lexically_normal().string();
}

} // namespace

bool runProgram(const std::string& program, const std::vector<std::string>& args, bool wait, bool quietWhenMissing)
{
    // Without a search path a bare name cannot be located.
    if (program.empty() || program[0] != '/') {
        reportStartFailure(ENOENT, quietWhenMissing);
        return false;
    }
    const ProcessOutcome outcome = runProcess(program, args, wait);
    switch (outcome.state) {
    case ProcessOutcome::State::NotStarted:
        reportStartFailure(outcome.error, quietWhenMissing);
        return false;
    case ProcessOutcome::State::Running: return true;
    case ProcessOutcome::State::Exited:
        if (outcome.exitStatus == 0)
            return true;
        log().write("runProgram: " + program + " exited with status " + std::to_string(outcome.exitStatus));
        return false;
    case ProcessOutcome::State::Signalled:
        log().write("runProgram: " + program + " was ended by signal " + std::to_string(outcome.exitStatus));
        return false;
    case ProcessOutcome::State::TimedOut:
        log().write("runProgram: " + program + " did not end in time and was stopped");
        return false;
    }
    return false;
}

bool showTextInNotepad(const std::vector<std::string>& lines, std::string_view title, bool deleteAfter)
{
    TempFile file = createTempFile(title.empty() ? std::string_view("text") : title, ".txt");
    if (file.fd < 0)
        return false;
    std::string text;
    writeStringListLines(text, lines);
    bool written = writeAllToFd(file.fd, text);
    // close() stands first in the expression so that the descriptor is closed even after a failed
    // write. Its own failure counts as a failed write too, since a file system may report an error
    // that late.
    written = (::close(file.fd) == 0) && written;
    if (!written) {
        ::unlink(file.path.c_str());
        return false;
    }
    const bool shown = textWindow().showFile(file.path, title, deleteAfter);
    if (!shown && deleteAfter)
        ::unlink(file.path.c_str());
    return shown;
}

std::string shellTarget(const std::string& file, const std::string& folder)
{
    if (hasUrlScheme(file))
        return file;
    const QUrl url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(absolutePath(file, folder))));
    return url.toEncoded().toStdString();
}

bool shellExecuteWithMessage(std::string_view verb, const std::string& file, std::string_view /*parameters*/,
                             const std::string& folder, std::string& errorText)
{
    errorText.clear();
    int result = 0;
    if (!verb.empty() && verb != "open") {
        result = 31;
    } else if (file.empty()) {
        result = 2;
    } else if (!hasUrlScheme(file)) {
        // The folder is tested before the file, so "/gone/a.txt" without a folder /gone gives 3
        // (path) and not 2 (file). Addresses with a scheme skip both tests.
        const std::string path = absolutePath(file, folder);
        if (!folderOfPathExists(path))
            result = 3;
        else if (!fileExists(path))
            result = 2;
    }
    if (result == 0) {
        const std::string opener = findProgramIn({"/usr/bin", "/bin", "/usr/local/bin"}, "xdg-open");
        if (opener.empty()) {
            result = 31;
        } else {
            // The opener is not waited for: true means that it started, not that it managed to
            // show the document.
            const ProcessOutcome o = runProcess(opener, {shellTarget(file, folder)}, false);
            if (o.state == ProcessOutcome::State::Running)
                return true;
            // -1 has no case in shellExecuteErrorText and so gets its default text.
            result = o.error == ENOMEM ? 8 : o.error == EACCES ? 5 : -1;
        }
    }
    errorText = shellExecuteErrorText(result);
    return false;
}

std::string shellExecuteErrorText(int result)
{
    switch (result) {
    case 0: return "The operating system is out of memory or resources.";
    case 2: return "The specified file was not found.";
    case 3: return "The specified path was not found.";
    case 5: return "The operating system denied access to the specified file.";
    case 8: return "There was not enough memory to perform the specified action.";
    case 11: return "The .exe file is invalid (non-Win32\xAE .exe or error in .exe image).";
    case 26:
    case 32: return "A sharing violation occurred.";
    case 27: return "The file name association is incomplete or invalid.";
    case 28: return "The DDE transaction could not be completed because the request timed out.";
    case 29:
    case 1156: return "The DDE transaction failed.";
    case 30: return "The DDE transaction could not be completed because other DDE transactions were being processed.";
    case 31:
    case 1155: return "There is no application associated with the given file name extension.";
    case 1157: return "The specified dynamic-link library was not found.";
    case 1223: return "The function prompted the user for additional information, but the user canceled the request.";
    default: return "Error (unknown) running ShellExecute!";
    }
}

std::string systemErrorText(int error)
{
    char buf[512];
    // The GNU strerror_r may return a pointer to a fixed text instead of buf, so its result is
    // what counts; the string is copied from it before buf goes out of scope.
    return ::strerror_r(error, buf, sizeof buf);
}

} // namespace tamrin
