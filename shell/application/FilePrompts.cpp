/*
 * Runs the desktop's file dialogs and keeps their folder between calls. Each request works out a
 * start path from the caller's suggestion, the folder in the profile and the documents folder,
 * shows the dialog, then stores the chosen file's folder for the next one. A cancelled dialog
 * leaves the stored folder alone.
 */
#include "shell/application/FilePrompts.h"

#include "platform/KnownFolders.h"
#include "platform/PrivateTemp.h"
#include "platform/Profile.h"

#include <QFileDialog>

#include <filesystem>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

QString q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kLastFolderName = "LastFileDialogFolder";

// Compares whole path components as text, without resolving symbolic links. Against /tmp/a,
// /tmp/a/b gives "b" and /tmp/a itself gives ".", so both are under it; /tmp/ab gives "../ab" and
// is not.
bool isUnder(const fs::path& path, const std::string& folder)
{
    if (folder.empty())
        return false;
    const fs::path f = fs::path(folder).lexically_normal();
    const fs::path rel = path.lexically_normal().lexically_relative(f);
    return !rel.empty() && *rel.begin() != "..";
}

// The process's own temporary folder holds an Untitled project's file: no place to save to.
bool isTemporaryFolder(const fs::path& folder) { return isUnder(folder, privateTempFolder()); }

std::optional<std::string> chosenPath(const QString& chosen)
{
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

} // namespace

std::string dialogStartPath(const std::string& initial, const std::string& lastFolder, const std::string& documents)
{
    const fs::path path(initial);
    std::error_code ec;
    if (path.is_absolute()) {
        // The error_code overloads make an unreadable or missing path count as no folder instead
        // of throwing.
        const fs::path folder = fs::is_directory(path, ec) ? path : path.parent_path();
        if (fs::is_directory(folder, ec) && !isTemporaryFolder(folder))
            return initial;
    }
    const std::string name = path.is_absolute() && fs::is_directory(path, ec) ? std::string() : path.filename().string();
    const std::string base = !lastFolder.empty() && fs::is_directory(lastFolder, ec) ? lastFolder : documents;
    // With no folder to offer, the bare name is returned, possibly empty.
    if (base.empty())
        return name;
    return name.empty() ? base : (fs::path(base) / name).string();
}

std::string QtFilePrompts::start(const std::string& initial) const
{
    const std::string last = userProfile().readString("Settings", kLastFolderName).value_or(std::string());
    return dialogStartPath(initial, last, documentsFolder());
}

void QtFilePrompts::remember(const std::string& chosen) const
{
    if (!chosen.empty())
        userProfile().writeString("Settings", kLastFolderName, fs::path(chosen).parent_path().string());
}

std::optional<std::string> QtFilePrompts::openFile(const std::string& title, const std::string& initial,
                                                   const std::string& filter)
{
    const auto chosen = chosenPath(QFileDialog::getOpenFileName(parent_, q(title), q(start(initial)), q(filter)));
    // Cancelling passes an empty string, which remember ignores.
    remember(chosen.value_or(std::string()));
    return chosen;
}

std::vector<std::string> QtFilePrompts::openFiles(const std::string& title, const std::string& initial,
                                                  const std::string& filter)
{
    std::vector<std::string> out;
    for (const QString& f : QFileDialog::getOpenFileNames(parent_, q(title), q(start(initial)), q(filter)))
        out.push_back(f.toStdString());
    // front() needs a non-empty list, and a cancelled dialog returns an empty one.
    if (!out.empty())
        remember(out.front());
    return out;
}

std::optional<std::string> QtFilePrompts::saveFile(const std::string& title, const std::string& initial,
                                                   const std::string& filter)
{
    const auto chosen = chosenPath(QFileDialog::getSaveFileName(parent_, q(title), q(start(initial)), q(filter)));
    remember(chosen.value_or(std::string()));
    return chosen;
}

} // namespace tamrin
