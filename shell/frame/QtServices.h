#pragma once
// The platform's services as the running program gives them: message boxes,
// the status bar's message line, the diagnostic log on standard error, and a
// read-only text window for reports, and the folder chooser.
#include "platform/DirSelectDialog.h"
#include "platform/Services.h"

#include <memory>

class QWidget;

namespace tamrin {

class CMainFrame;

class QtServices final : public Notifier, public StatusSink, public Log, public TextWindow, public FolderBrowser {
public:
    explicit QtServices(CMainFrame& frame);
    ~QtServices() override; // puts the null services back

    Answer show(Severity severity, std::string_view text, Buttons buttons, std::string_view caption) override;
    void showText(std::string_view text) override;
    void showString(int stringId) override;
    void write(std::string_view line) override;
    bool showFile(const std::string& path, std::string_view title, bool deleteAfter) override;
    bool browse(QWidget* owner, const std::string& prompt, std::string& folder) override;

private:
    CMainFrame& frame_;
};

// A window showing a text file read-only (ANSI text), the program's own in
// place of a text editor; it deletes itself when closed.
QWidget* openTextFileWindow(const std::string& path, std::string_view title, bool deleteAfter, QWidget* parent);

} // namespace tamrin
