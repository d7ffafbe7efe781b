#pragma once
// Starting programs and opening documents for the user. Programs are started
// by absolute path with an argument list, never through a shell; documents go
// to the desktop's opener as file URLs.
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

// Runs program (an absolute path) with args. With wait, true only when it ran
// and exited with status 0; without, true when it started (the child is reaped
// in the background). A program that cannot be started is reported in a
// warning box (not when it is missing and quietWhenMissing is set).
bool runProgram(const std::string& program, const std::vector<std::string>& args, bool wait,
                bool quietWhenMissing = false);

// Writes lines to a new file with a unique name (from title) in the private
// temporary folder and shows it in the program's text window; never waits.
// With deleteAfter the window removes the file once read (or it is removed
// here when the window cannot show it). False when the file cannot be written
// or shown.
bool showTextInNotepad(const std::vector<std::string>& lines, std::string_view title, bool deleteAfter);

// Opens file (relative names against folder, else the working folder) with
// the desktop's opener. Only the verbs "" and "open" are supported; parameters
// are not passed on. False with errorText (emptied first) on failure.
bool shellExecuteWithMessage(std::string_view verb, const std::string& file, std::string_view parameters,
                             const std::string& folder, std::string& errorText);
// What shellExecuteWithMessage hands to the opener: http(s), ftp and mailto
// addresses as they stand, anything else as an absolute file URL.
std::string shellTarget(const std::string& file, const std::string& folder);
// The message for a result number of the document-opening call.
std::string shellExecuteErrorText(int result);

// The system's text for an errno value.
std::string systemErrorText(int error);

} // namespace tamrin
