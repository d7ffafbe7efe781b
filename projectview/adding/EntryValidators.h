#pragma once
// Checks of what a user types into the section-entry dialogs: a section
// number, a byte value (page count) and the location of an outside file.
// Warnings go through the notifier when asked for; texts are ANSI.
#include <string>
#include <string_view>

namespace tamrin {

// At most 8 characters, leading digits a number from 1 to 48999999, and five
// digits, or six or eight digits whose first is 0-4 (string 173 on refusal).
bool validateSectionNumber(std::string_view text, bool showMessage);

// A decimal number 0-255 (string 174 on refusal).
bool validateByteValue(std::string_view text, bool showMessage);

// Completes a typed file location from reference: a missing name and
// extension come from reference, a missing folder is "./". Drives and
// backslashes are read as in stored Windows paths; the result uses '/'.
// Without keepDrive a drive is dropped (string 216). An empty path fails
// (string 215).
bool completeFilePath(std::string& path, const std::string& reference, bool showMessages, bool keepDrive);

// A path that is stored and later opened against the project's folder: it
// must be relative (no drive, no leading separator) and, once "." and ".."
// are resolved, stay inside that folder. False (with a warning when asked)
// otherwise.
bool isSafeRelativePath(std::string_view path, bool showMessage);

// completeFilePath for a relative-path field, then isSafeRelativePath.
bool completeRelativePath(std::string& path, const std::string& reference, bool keepDrive);

// The parts of a path as the dialogs read it: drive ("C:"), folder (with its
// trailing '/'), name and extension (with its dot). '\\' counts as '/'.
struct PathParts {
    std::string drive, folder, name, extension;
};
PathParts splitPath(std::string_view path);

} // namespace tamrin
