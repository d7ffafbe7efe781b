#pragma once
// The section editor's window: the rows of one working file, its menus, the
// find bar and the status line. Saves write through the working file; every
// save, close and discard is reported to the program that opened it.
#include "editor/window/EditorSettings.h"
#include "editor/text/InPlaceFile.h"
#include "editor/text/SectionText.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QToolBar;

namespace tamrin {

class SectionTextEdit;

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    enum class Choice { Save, Discard, Cancel };

    EditorWindow(const EditorSettings& settings, EditorReportSink* reports, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Reads the working file; false with a reason when it cannot be edited.
    bool openFile(const QString& path, QString& error);

    // Writes the working file and reports the save; "Saved." shows once the
    // program has taken it (saveAnswered). False when the file was not written.
    bool save();
    // Likewise, and the window closes once the save was taken.
    bool saveAndClose();
    // The program's answer to the last save report: taken, or why not.
    void saveAnswered(bool taken, const QString& reason);
    bool awaitingSaveAnswer() const { return pending_ != Pending::None; }
    void discardAndClose();
    // The program ends the session: unsaved text is saved or discarded as
    // the writer answers, with no way to stay.
    void shutDown();

    int pageCount() const;
    int printToPdf(const QString& path, int firstPage = 0, int lastPage = 0);
    int printToPrinter();
    bool findNext(const QString& text, bool backward, bool matchCase);

    bool isModified() const;
    // The icon bar of the old editor: here the find bar (Ctrl+F shows it too).
    void setFindBarShown(bool shown);
    SectionTextEdit* editor() const { return edit_; }
    const EditorSettings& settings() const { return settings_; }
    void setSettings(const EditorSettings& settings);
    const std::string& savedBytes() const { return text_.bytes(); }

    // Asks whether to save unsaved text; tests answer in its place.
    std::function<Choice(bool allowCancel)> askSaveChanges;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildFindBar();
    void watchDocument();
    void retitle();
    void status(const QString& text);
    void report(int code, int count);
    bool write();

    EditorSettings settings_;
    EditorReportSink* reports_;
    SectionText text_;
    InPlaceFile file_;
    SectionTextEdit* edit_ = nullptr;
    QToolBar* findBar_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QLineEdit* findText_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    enum class Pending { None, Save, SaveAndClose };
    Pending pending_ = Pending::None;
    void reportSave(bool andClose);
    bool closing_ = false;
    bool shuttingDown_ = false;
    bool closedReported_ = false;
};

} // namespace tamrin
