/*
 * Checks and completes what is typed for a section number, a byte value and a file location. The
 * number and byte checks parse with from_chars and leave their input alone. A location is cut into
 * parts by splitPath, filled in from a reference by completeFilePath and joined again, so the
 * caller's string is rewritten; completeRelativePath then passes the rewritten path to
 * isSafeRelativePath. Refusals come back as false, and a flag decides whether a warning is shown
 * too.
 */
#include "projectview/adding/EntryValidators.h"

#include "platform/PathParts.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/adding/BilingualText.h"
#include "sectiontext/util/AsciiDigit.h"

#include <charconv>
#include <vector>

namespace tamrin {

namespace {

constexpr int kBadSectionNumber = 173;
constexpr int kBadByteValue = 174;
constexpr int kEmptyPath = 215;
constexpr int kDriveDropped = 216;

std::string join(const PathParts& p) { return p.drive + p.folder + p.name + p.extension; }

} // namespace

// Works in two stages: the leading digits must form a number in range, then the length decides
// which form applies. The upper bound matters for eight digits: "48999999" passes, while
// "49000000" fails although its first digit is 4. "00000" fails because its value is zero.
bool validateSectionNumber(std::string_view text, bool showMessage)
{
    bool ok = text.size() <= 8;
    if (ok) {
        std::size_t digits = 0;
        while (digits < text.size() && isDigit(text[digits]))
            ++digits;
        unsigned long value = 0;
        // Leading digits beyond the range fail the range check below.
        const auto r = std::from_chars(text.data(), text.data() + digits, value);
        ok = digits > 0 && r.ec == std::errc{} && value != 0 && value <= 48999999;
    }
    if (ok) {
        const char first = text.empty() ? '\0' : text[0];
        // The first stage stops at the first non-digit, so "0330A0" gets this far with the value
        // 330; allDigits is what refuses it.
        if (text.size() == 5)
            ok = allDigits(text);
        else if (text.size() == 6 || text.size() == 8)
            ok = first >= '0' && first <= '4' && allDigits(text);
        else
            ok = false;
    }
    if (!ok && showMessage)
        warnString(kBadSectionNumber, {text});
    return ok;
}

bool validateByteValue(std::string_view text, bool showMessage)
{
    int value = -1;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must reach the end of the text, or "12a" would pass as 12. from_chars skips no
    // blanks, so " 12" fails, but it does read a minus sign, hence the lower bound.
    const bool ok = !text.empty() && r.ec == std::errc{} && r.ptr == text.data() + text.size() && value >= 0 &&
                    value <= 255;
    if (!ok && showMessage)
        warnString(kBadByteValue, {text});
    return ok;
}

PathParts splitPath(std::string_view path)
{
    std::string p(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    PathParts parts;
    if (hasDriveLetter(p)) {
        parts.drive = p.substr(0, 2);
        p.erase(0, 2);
    }
    const std::size_t slash = p.rfind('/');
    if (slash != std::string::npos) {
        parts.folder = p.substr(0, slash + 1);
        p.erase(0, slash + 1);
    }
    // The folder is already cut off, so a dot in a folder name is not taken for an extension:
    // "C:\docs\v1.2\a.b.txt" gives "C:", "/docs/v1.2/", "a.b" and ".txt". A leading dot, as in
    // ".profile", stays in the name.
    const std::size_t dot = p.rfind('.');
    if (dot != std::string::npos && dot != 0) {
        parts.extension = p.substr(dot);
        p.erase(dot);
    } else if (p == "." || p == "..") {
        // A bare "." or ".." is a folder, never a name.
        parts.folder += p + "/";
        p.clear();
    }
    parts.name = p;
    return parts;
}

// True does not promise a name with an extension: when the user answers No to the question below,
// "a/b" stays as it is and the result is still true. The drive and folder of the reference are not
// used.
bool completeFilePath(std::string& path, const std::string& reference, bool showMessages, bool keepDrive)
{
    if (path.empty()) {
        if (showMessages)
            notifier().show(Severity::Warning, loadString(kEmptyPath));
        return false;
    }
    if (path == "\\" || path == "/")
        return true;
    PathParts p = splitPath(path);
    const PathParts ref = splitPath(reference);
    if (!keepDrive && !p.drive.empty()) {
        if (showMessages)
            warnString(kDriveDropped, {p.drive});
        p.drive.clear();
    }
    bool complete = true;
    // A lone word counts as a folder: "specs" with the reference "x/03300.doc" becomes
    // "specs/03300.doc". "a/b" could be either, so the user is asked; with messages off it is kept
    // as a file name.
    if (!p.name.empty() && p.extension.empty()) {
        if (p.folder.empty()) {
            p.folder = p.name + "/";
            p.name.clear();
        } else {
            const bool folderOnly =
                showMessages &&
                notifier().show(Severity::Question,
                                bilingual("No file extension is provided, is this a file path only (not path "
                                          "and filename)?",
                                          "Aucune extension de fichier n'est donnée : est-ce seulement un dossier "
                                          "(sans nom de fichier) ?"),
                                Buttons::YesNo) == Answer::Yes;
            if (folderOnly) {
                p.folder += p.name + "/";
                p.name.clear();
            } else {
                complete = false;
            }
        }
    }
    if (complete) {
        if (p.name.empty() && p.extension.empty()) {
            p.name = ref.name;
            p.extension = ref.extension;
        }
        if (p.folder.empty())
            p.folder = "./";
    }
    path = join(p);
    return true;
}

bool isSafeRelativePath(std::string_view path, bool showMessage)
{
    std::string p(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    bool ok = !p.empty() && !hasDriveLetter(p) && p[0] != '/';
    // The depth is tested at each "..", not just at the end: "a/../b" goes 1, 0, 1 and passes,
    // while "../a" would end at 0 but is refused at its first part.
    int depth = 0;
    for (std::size_t start = 0; ok && start <= p.size();) {
        std::size_t end = p.find('/', start);
        if (end == std::string::npos)
            end = p.size();
        const std::string_view part(p.data() + start, end - start);
        if (part == "..")
            ok = --depth >= 0;
        else if (!part.empty() && part != ".")
            ++depth;
        start = end + 1;
    }
    if (!ok && showMessage) {
        const std::string text =
            bilingual("The path '%1' must be relative to the project's folder and stay inside it.",
                      "Le chemin « %1 » doit être relatif au dossier du projet et rester à l'intérieur.");
        notifier().show(Severity::Warning, formatMessage(text, {path}));
    }
    return ok;
}

// The path keeps its completed form even when the second check refuses it. A bare "/" passes
// completion unchanged and is then refused for its leading separator.
bool completeRelativePath(std::string& path, const std::string& reference, bool keepDrive)
{
    return completeFilePath(path, reference, true, keepDrive) && isSafeRelativePath(path, true);
}

} // namespace tamrin
