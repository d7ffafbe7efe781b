#pragma once
// The file dialogs of the application's commands, behind an interface that
// tests replace. Paths and filters are UTF-8 here (what Qt gives); a filter
// is a Qt filter list ("Projects (*.spp);;All Files (*)").
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tamrin {

class FilePrompts {
public:
    virtual ~FilePrompts() = default;
    // An existing file; none when cancelled. initial: a folder, a name or a pattern.
    virtual std::optional<std::string> openFile(const std::string& title, const std::string& initial,
                                                const std::string& filter) = 0;
    // Several existing files in the dialog's order; empty when cancelled.
    virtual std::vector<std::string> openFiles(const std::string& title, const std::string& initial,
                                               const std::string& filter) = 0;
    virtual std::optional<std::string> saveFile(const std::string& title, const std::string& initial,
                                                const std::string& filter) = 0;
};

// Where a file dialog opens: initial itself when it names a file or folder
// in a folder that exists, other than the process's temporary one; else its name (or
// pattern) in lastFolder when that exists, else in documents.
std::string dialogStartPath(const std::string& initial, const std::string& lastFolder, const std::string& documents);

// The file dialogs of the desktop. They open in the folder last chosen in
// one of them (kept in the profile) or in the documents folder.
class QtFilePrompts final : public FilePrompts {
public:
    explicit QtFilePrompts(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> openFile(const std::string& title, const std::string& initial,
                                        const std::string& filter) override;
    std::vector<std::string> openFiles(const std::string& title, const std::string& initial,
                                       const std::string& filter) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& initial,
                                        const std::string& filter) override;

private:
    std::string start(const std::string& initial) const;
    void remember(const std::string& chosen) const;

    QWidget* parent_;
};

} // namespace tamrin
