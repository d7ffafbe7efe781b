#pragma once
// The main window: the child windows' area, the menus, the toolbar and the
// status bar panes, its place on the screen kept in the profile, and the one
// address of the window messages +200 to +212 that carry events between
// windows. A sent message is a direct call of onUserMessage; a posted one
// runs from the event loop.
#include "projectview/copying/SectionDrag.h"
#include "projectview/ui/FrameMessages.h"
#include "projectview/ui/StatusPanes.h"
#include "shell/bridge/AdviseCode.h"
#include "shell/bridge/EditorBridgeLinks.h"
#include "shell/frame/WindowPlacement.h"

#include "shell/texts/LanguageTexts.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace tamrin {

class EditorReports;
class MessageWindow;
class Profile;
class ProjectChildWindow;
class RixPIO;
class SYSIO;

class CMainFrame : public QMainWindow, public StatusPanes, public FrameMessages, public MainFrameLink {
    Q_OBJECT
public:
    static constexpr int kWmUser = 1024;
    // The window messages, as offsets from WM_USER.
    enum Message {
        EditTerminate = 200,
        CloseEditor = 201,
        ForgetEditor = 202,
        DestroyEditorView = 203,
        StatusText = 204,
        SetPane2Text = 205,
        SetPane3Text = 206,
        SetPane1Text = 207,
        Unused208 = 208,
        Advise = 209,
        ListFilterChanged = 210,
        HeaderLayoutChanged = 211,
        GetPrinterLineLength = 212,
    };
    static constexpr int kPrintWaitMs = 2000;

    CMainFrame(Profile& profile, RixPIO* store, SYSIO* settings, QWidget* parent = nullptr);
    ~CMainFrame() override;

    QMdiArea& mdiArea() const { return *area_; }
    MessageWindow& messages() const { return *messages_; }
    QToolBar& toolBar() const { return *toolBar_; }
    // Pane 0 is the message line; 1 header layout, 2 auto-save, 3-5 the lock
    // keys; the project list's filter and language panes by their ids.
    QString paneText(int pane) const;
    QLabel* pane(int n) const;
    // The project windows write their panes and send their messages here.
    void setPaneText(int pane, const QString& text) override;
    bool dispatch(int message, std::intptr_t wparam, std::intptr_t lparam) override;

    // A sent message: handled at once, its result returned.
    std::intptr_t onUserMessage(int n, std::uintptr_t wparam, std::intptr_t lparam);
    // A posted message: handled after the caller has returned to the event loop.
    void postUserMessage(int n, std::uintptr_t wparam, std::intptr_t lparam);

    // Places and shows the window as the profile says, once at start-up.
    void restoreWindowPlacement(ShowCommand start);
    WindowPlacement currentPlacement() const;

    void setEditorReports(EditorReports* sessions);
    // The editing sessions' reports, as the window messages they stand for:
    // +201, +202 and +200 are sent, +209 is sent too except for the print
    // completion, which is posted so that it runs after the library call returns.
    void editorClosed(codenum code) override;
    StoreError editorAdvise(codenum code, AdviseCode advise, std::uint32_t editorValues, bool posted) override;
    void forgetSession(codenum code) override;
    void sessionEnded(int code, codenum latest) override;
    // Asked first when the main window closes (the open editing sessions'
    // save questions); false keeps the program open.
    std::function<bool()> closingSessions;
    EditorReports& editorReports() const { return *reports_; }
    // From here on the editor's callbacks are ignored: the program is ending.
    void beginShutdown() { shuttingDown_ = true; }
    bool shuttingDown() const { return shuttingDown_; }

    // The wait after a print report, before the next document of the series.
    const QTimer& printWaitTimer() const { return printWait_; }
    std::size_t pendingPrintReports() const { return pendingPrints_.size(); }
    // What the wait's end does (the timer calls it).
    void completePrintWait();

    // The last edit report handled by +209 (its trace).
    codenum lastEditCodenum() const { return lastEditCodenum_; }
    void* lastEditDocument() const { return lastEditDocument_; }
    // The drag of sections between project lists, one for the program.
    SectionDrag& sectionDrag() { return sectionDrag_; }

    // ---- commands ----
    // The action of a command id (one for each id in the menus and toolbar).
    QAction* action(int id) const;
    // Shows the menus of a menu resource (128 with no window, 129 project, ...).
    void showMenuResource(int resource);
    int menuResourceShown() const { return menuResource_; }
    // The application's commands: handle returns whether it took the
    // command; update sets the action's state and returns whether it knows it.
    std::function<bool(int id)> handleCommand;
    std::function<bool(int id, QAction& action)> updateCommand;
    void runCommand(int id);
    void updateCommands();
    void setRecentFiles(const std::vector<std::string>& paths);
    std::function<void(const std::string& path)> openRecentFile;
    // Files dropped on the window are opened (UTF-8 paths).
    std::function<void(const std::string& path)> openDroppedFile;

    // The program's name and the active child's.
    void refreshTitle();

    // ---- child windows ----
    ProjectChildWindow* activeProjectWindow() const;
    ProjectChildWindow* findProjectWindow(int slot) const;
    std::vector<ProjectChildWindow*> projectWindows() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Activated with no widget holding the keyboard, the active child window
    // takes it (a project window's section list).
    bool event(QEvent* event) override;
    // A shortcut acts on its command's state as of the key press: the idle
    // update may not have run since the click that made a row current.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    SectionDrag sectionDrag_;
    void createStatusBar();
    void createActions();
    void fillToolBar();
    void onChildActivated(QMdiSubWindow* child);
    void trace(const std::string& line, bool caretToEnd);
    void fillMenu(QMenu& menu, const std::vector<MenuItemText>& items);
    void updatePopups(bool projectViewActive);

    std::intptr_t onEditTerminate(int endCode, codenum code);
    std::intptr_t onCloseEditor(codenum code);
    std::intptr_t onForgetEditor(codenum code);
    std::intptr_t onDestroyEditorView(codenum code);
    std::intptr_t onStatusText(const char* text, int stringId);
    std::intptr_t onAdvise(std::uintptr_t wparam, std::intptr_t lparam);
    std::intptr_t onListFilterChanged(int which, int value);
    std::intptr_t onGetPrinterLineLength(int slot);
    void rememberEdit(codenum code, void* document);
    void storePrintedPageCount(codenum code, const AdviseMessage& m);
    void endPrintReport(int slot, codenum code, void* document, bool hasView, const AdviseMessage& m);

    Profile& profile_;
    RixPIO* store_;
    SYSIO* settings_;
    EditorReports* reports_;
    std::unique_ptr<EditorReports> noReports_;
    QMdiArea* area_;
    std::unique_ptr<MessageWindow> messages_;
    QToolBar* toolBar_;
    std::vector<QLabel*> panes_;
    std::map<int, QAction*> actions_;
    std::vector<QAction*> recentActions_;
    std::vector<QAction*> windowList_; // the Window menu's items of open windows
    // The nested popups of the menus shown, with the command that heads each.
    std::vector<std::pair<QPointer<QMenu>, int>> popups_;
    int menuResource_ = 0;
    QTimer updateTimer_;
    bool shuttingDown_ = false;
    codenum lastEditCodenum_ = 0;
    void* lastEditDocument_ = nullptr;
    struct PendingPrint {
        int slot;
        codenum code;
        AdviseMessage message;
    };
    std::deque<PendingPrint> pendingPrints_;
    QTimer printWait_;
};

// The main frame of the running program (null before start-up made it).
CMainFrame* mainFrame();
void setMainFrame(CMainFrame* frame);

} // namespace tamrin
