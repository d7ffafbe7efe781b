/*
 * Runs the main window: it builds the actions, menus, toolbar and status panes, keeps them in step
 * with the active child window, and carries editor messages to the project they concern. Commands
 * go to the active project's section list first, then to the frame, then to the handleCommand
 * callback. Editor reports, direct or posted, meet in onUserMessage, which finds the slot's window
 * and calls the reports_ object. One set of actions serves menus, toolbar and shortcuts, so a
 * state set in updateCommands shows in all of them. The shuttingDown_ flag holds back the editor
 * messages that would change sessions while the program ends.
 */
#include "shell/frame/CMainFrame.h"

#include "platform/CodePage1252.h"
#include "platform/CommandIds.h"
#include "platform/PrinterText.h"
#include "platform/Profile.h"
#include "platform/StringCatalog.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/CTamrinPView.h"
#include "projectview/ui/ScopePopupChange.h"
#include "shell/bridge/EditorReports.h"
#include "shell/texts/LanguageTexts.h"
#include "shell/frame/ChildWindowLayout.h"
#include "shell/frame/MessageWindow.h"
#include "shell/texts/PathText.h"
#include "shell/frame/ProjectChildWindow.h"
#include "shell/headers/HeaderWindowLink.h"
#include "store/file/ProjectHeader.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <cstdio>

namespace tamrin {
namespace {

CMainFrame* g_mainFrame = nullptr;

// Catalog and message texts are in code page 1252, so they pass through UTF-8 on their way to a
// QString; read directly as UTF-8, their accented letters would come out wrong.
QString fromAnsi(std::string_view text) { return QString::fromStdString(ansiToUtf8(text)); }

std::string hex(unsigned v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", v);
    return buf;
}

// Standard icons for the toolbar's commands; the others show their text.
QIcon commandIcon(QStyle* style, int id)
{
    switch (id) {
    case cmdid::FileNew: return style->standardIcon(QStyle::SP_FileIcon);
    case cmdid::FileOpen: return style->standardIcon(QStyle::SP_DialogOpenButton);
    case cmdid::FileSave: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case cmdid::EditUndo: return style->standardIcon(QStyle::SP_ArrowBack);
    case cmdid::EditRedo: return style->standardIcon(QStyle::SP_ArrowForward);
    case cmdid::AddSections: return style->standardIcon(QStyle::SP_FileDialogNewFolder);
    case cmdid::SectionEdit: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case cmdid::PrintSections: return style->standardIcon(QStyle::SP_DriveFDIcon);
    case cmdid::ProjectProperties: return style->standardIcon(QStyle::SP_FileDialogInfoView);
    case cmdid::SystemPreferences: return style->standardIcon(QStyle::SP_ComputerIcon);
    case cmdid::AppAbout: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    default: return {};
    }
}

} // namespace

CMainFrame* mainFrame() { return g_mainFrame; }
void setMainFrame(CMainFrame* frame) { g_mainFrame = frame; }

CMainFrame::CMainFrame(Profile& profile, RixPIO* store, SYSIO* settings, QWidget* parent)
    : QMainWindow(parent), profile_(profile), store_(store), settings_(settings),
      noReports_(std::make_unique<NoEditorReports>())
{
    // Until real sessions are set, a stand-by object takes the calls, so the code below uses
    // reports_ without a null test.
    reports_ = noReports_.get();
    setWindowTitle(QString::fromUtf8(uiText(applicationTitle())));
    area_ = new QMdiArea;
    area_->setObjectName("mdiArea");
    setCentralWidget(area_);
    messages_ = std::make_unique<MessageWindow>(*area_);
    toolBar_ = addToolBar(QString());
    toolBar_->setObjectName("toolBar128");
    toolBar_->setMovable(true);
    // The actions come first: the toolbar and the menus fetch them with at(), which throws for an
    // id that has no action yet.
    createActions();
    fillToolBar();
    createStatusBar();
    showMenuResource(128);
    connect(area_, &QMdiArea::subWindowActivated, this, &CMainFrame::onChildActivated);
    printWait_.setSingleShot(true);
    printWait_.setInterval(kPrintWaitMs);
    connect(&printWait_, &QTimer::timeout, this, &CMainFrame::completePrintWait);
    // Toolbar buttons follow their rules while the program is idle.
    updateTimer_.setInterval(400);
    connect(&updateTimer_, &QTimer::timeout, this, &CMainFrame::updateCommands);
    updateTimer_.start();
    setAcceptDrops(true);
    // The filter sits on the application, not on the frame, because key events go to whichever
    // widget has the focus; eventFilter then picks out the ones inside this window.
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame()
{
    // Children going with the frame activate one another; nothing here listens any more.
    disconnect(area_, nullptr, this, nullptr);
    updateTimer_.stop();
    // Child windows write their panes as they go: they go while the frame is whole.
    while (auto* child = area_->findChild<QMdiSubWindow*>())
        delete child;
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

void CMainFrame::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName("statusBar");
    const QFontMetrics fm(bar->font());
    // Each pane is as wide as its sample text in the bar's font plus 12 pixels. The order here, in
    // the names below and in pane() must agree, since a pane is found by position alone. It is a
    // minimum width, so a longer text can still widen its pane.
    const int widths[] = {fm.horizontalAdvance(fromAnsi(loadString(StatusPanes::HeaderLayoutWidthText))) + 12,
                          fm.horizontalAdvance(fromAnsi(loadString(StatusPanes::AutoSaveWidthText))) + 12,
                          fm.horizontalAdvance("CAP") + 12,
                          fm.horizontalAdvance("NUM") + 12,
                          fm.horizontalAdvance("SCRL") + 12,
                          fm.horizontalAdvance("Filter to: Private") + 12,
                          fm.horizontalAdvance("Language: English") + 12};
    const char* names[] = {"pane59142", "pane59145", "pane59137", "pane59138", "pane59139", "pane32884", "pane32887"};
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel;
        label->setObjectName(names[i]);
        label->setMinimumWidth(widths[i]);
        label->setFrameStyle(i == 0 ? QFrame::NoFrame : QFrame::Panel | QFrame::Sunken);
        bar->addPermanentWidget(label);
        panes_.push_back(label);
    }
    bar->showMessage(fromAnsi(loadString(61443)));
}

// Panes count from 1, so pane 2 is panes_[1]. The Filter and Language identifiers are first turned
// into positions 6 and 7. Any number outside the list gives null, which callers have to test; 0 is
// also null here, and paneText handles it separately as the message area.
QLabel* CMainFrame::pane(int n) const
{
    if (n == StatusPanes::Filter)
        n = 6;
    else if (n == StatusPanes::Language)
        n = 7;
    return n >= 1 && n <= static_cast<int>(panes_.size()) ? panes_[static_cast<std::size_t>(n - 1)] : nullptr;
}

void CMainFrame::setPaneText(int n, const QString& text)
{
    if (QLabel* p = pane(n))
        p->setText(text);
}

// Takes a raw window message and turns it into an offset from kWmUser. True means only that the
// number lies in the handled range; the handler's own result is dropped, so a caller who needs it
// must use another way in, such as editorAdvise.
bool CMainFrame::dispatch(int message, std::intptr_t wparam, std::intptr_t lparam)
{
    const int n = message - kWmUser;
    if (n < EditTerminate || n > GetPrinterLineLength)
        return false;
    onUserMessage(n, static_cast<std::uintptr_t>(wparam), lparam);
    return true;
}

QString CMainFrame::paneText(int n) const
{
    if (n == 0)
        return statusBar()->currentMessage();
    const QLabel* p = pane(n);
    return p ? p->text() : QString();
}

void CMainFrame::createActions()
{
    for (int id : allCommandIds()) {
        const MenuItemText* text = findCommandText(id);
        auto* a = new QAction(this);
        a->setObjectName(QString("command%1").arg(id));
        a->setData(id);
        // A command without a menu text still gets its action, so that it can be looked up and
        // run; it just has no label or shortcut.
        if (text) {
            a->setText(QString::fromUtf8(uiText(text->text)));
            if (text->shortcut)
                a->setShortcut(QKeySequence(QString::fromUtf8(text->shortcut)));
        }
        a->setIcon(commandIcon(style(), id));
        if (id == cmdid::ViewToolbar || id == cmdid::ViewStatusBar)
            a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
        // Shortcuts keep working for a command a menu no longer shows.
        addAction(a);
        actions_[id] = a;
    }
}

void CMainFrame::fillToolBar()
{
    for (int id : toolbarResource()) {
        if (id == 0)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(actions_.at(id));
    }
}

// Gives null for an unknown id, where the at() calls of the menu code would throw.
QAction* CMainFrame::action(int id) const
{
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// Rebuilds the whole menu bar for one resource number. Asking for the number already shown does
// nothing, which keeps switching between windows of the same kind cheap; a caller who needs a
// rebuild must first reset menuResource_, as setRecentFiles does.
void CMainFrame::showMenuResource(int resource)
{
    if (resource == menuResource_)
        return;
    menuResource_ = resource;
    QMenuBar* bar = menuBar();
    bar->clear();
    // The list of popups is emptied along with the bar, so that updatePopups works on the popups
    // of the menu now shown. fillMenu fills it again.
    popups_.clear();
    for (const PopupText& popup : menuResource(resource)) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(uiText(popup.title)));
        fillMenu(*menu, popup.items);
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommands);
        // The Window menu ends with the open windows.
        if (std::any_of(popup.items.begin(), popup.items.end(),
                        [](const MenuItemText& m) { return m.id == cmdid::WindowCascade; })) {
            windowList_.clear();
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { listOpenWindows(*menu, *area_, windowList_); });
        }
    }
}

// Adds the items in order and calls itself for submenus. Three ids are not plain commands: 0 is a
// separator, RecentFileFirst is the place where the current recent files go, and kSubmenu opens a
// nested popup. With no recent files that place adds nothing.
void CMainFrame::fillMenu(QMenu& menu, const std::vector<MenuItemText>& items)
{
    for (const MenuItemText& item : items) {
        if (item.id == 0) {
            menu.addSeparator();
        } else if (item.id == cmdid::RecentFileFirst) {
            menu.addActions(QList<QAction*>(recentActions_.begin(), recentActions_.end()));
        } else if (item.id == MenuItemText::kSubmenu) {
            QMenu* sub = menu.addMenu(QString::fromUtf8(uiText(item.text)));
            // A popup is known by the id of its first item, or 0 when it is empty; updatePopups
            // later decides by this id whether the popup is greyed.
            const int head = item.submenu.empty() ? 0 : item.submenu.front().id;
            sub->setObjectName(QString("popup%1").arg(head));
            fillMenu(*sub, item.submenu);
            popups_.emplace_back(sub, head);
        } else {
            menu.addAction(actions_.at(item.id));
        }
    }
}

// Runs at each update, which is harmless because removing an action a menu no longer holds does
// nothing. The removed items come back when showMenuResource builds the menu again. An action also
// belongs to the frame and perhaps to the toolbar, so the cast picks out the menus alone.
void CMainFrame::updatePopups(bool projectViewActive)
{
    // The update of Add External Sections takes Link to Project and Refresh
    // List out of the menu that holds it (their commands stay).
    if (projectViewActive)
        for (QObject* owner : actions_.at(cmdid::AddExternalSections)->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(owner))
                for (int gone : {cmdid::LinkToProject, cmdid::RefreshList})
                    menu->removeAction(actions_.at(gone));
    // A popup's state is its head command's to decide; only the editor
    // functions' head (cmdid::DropSpecNotes) does, and it greys its popup
    // while a project view is active. Its commands themselves stay enabled.
    for (const auto& [menu, head] : popups_)
        if (menu)
            menu->menuAction()->setEnabled(!(head == cmdid::DropSpecNotes && projectViewActive));
}

void CMainFrame::setRecentFiles(const std::vector<std::string>& paths)
{
    for (QAction* a : recentActions_)
        a->deleteLater();
    recentActions_.clear();
    int n = 0;
    for (const std::string& path : paths) {
        // The counter goes up inside the label, so the first path reads "1" and gets the id
        // RecentFileFirst + 0. The ampersand makes the digit the item's access key.
        auto* a = new QAction(QString("&%1 %2").arg(++n).arg(pathText(path)), this);
        a->setData(cmdid::RecentFileFirst + n - 1);
        connect(a, &QAction::triggered, this, [this, path] {
            if (openRecentFile)
                openRecentFile(path);
        });
        recentActions_.push_back(a);
    }
    const int shown = menuResource_;
    // Clearing the number gets past the early return in showMenuResource, so the same menu is
    // built again with the new file actions.
    menuResource_ = 0;
    showMenuResource(shown);
}

// If the section list has its own action for the id, the search ends there even when that action
// is disabled; the command does not fall through to the application. An id that no branch knows
// does nothing when handleCommand is unset.
void CMainFrame::runCommand(int id)
{
    // The active project window's section list first, then the application.
    if (ProjectChildWindow* child = activeProjectWindow())
        if (QAction* own = child->frame().listView().action(id)) {
            own->trigger();
            return;
        }
    if (id == cmdid::WindowCascade)
        cascadeInside(*area_);
    else if (id == cmdid::WindowTile)
        area_->tileSubWindows();
    else if (id == cmdid::ViewToolbar)
        toolBar_->setVisible(!toolBar_->isVisible());
    else if (id == cmdid::ViewStatusBar)
        statusBar()->setVisible(!statusBar()->isVisible());
    else if (handleCommand)
        handleCommand(id);
}

// Brings all actions up to date. It runs on the idle timer, before a menu opens, before a shortcut
// is matched and after a child is activated, so it has to stay quick and give the same result when
// repeated. The view updates its own actions first, because their state and text are copied from
// there.
void CMainFrame::updateCommands()
{
    ProjectChildWindow* child = activeProjectWindow();
    if (child)
        child->frame().listView().updateCommands();
    updatePopups(child != nullptr);
    std::vector<MenuItemChange> popupChanges;
    for (auto& [id, a] : actions_) {
        if (child)
            if (QAction* own = child->frame().listView().action(id)) {
                // Popup changes are only gathered in this loop and applied after it, once all
                // actions have their new state.
                popupChanges.push_back({a, recordedPopupChange(*own)});
                a->setEnabled(own->isEnabled());
                // The view's text when its update set one, else the menu's own.
                if (!own->text().isEmpty())
                    a->setText(own->text());
                else if (const MenuItemText* text = findCommandText(id))
                    a->setText(QString::fromUtf8(uiText(text->text)));
                continue;
            }
        if (id == cmdid::WindowCascade || id == cmdid::WindowTile || id == cmdid::WindowArrange) {
            // Cascade and Tile need at least one child window; Arrange stays disabled whatever is
            // open.
            a->setEnabled(!area_->subWindowList().isEmpty() && id != cmdid::WindowArrange);
            continue;
        }
        if (id == cmdid::ViewToolbar || id == cmdid::ViewStatusBar) {
            // isHidden tells whether the bar itself was switched off. isVisible would also be
            // false while the frame is not on the screen, and the check mark would vanish.
            a->setChecked(id == cmdid::ViewToolbar ? !toolBar_->isHidden() : !statusBar()->isHidden());
            continue;
        }
        // A command nobody here carries out stays off.
        if (!updateCommand || !updateCommand(id, *a))
            a->setEnabled(false);
    }
    // The project window's rules add and remove items of the language-scope popups.
    applyPopupChanges(popupChanges, [this](int id) { return action(id); });
}

void CMainFrame::onChildActivated(QMdiSubWindow* child)
{
    // With no child active the frame's own menu 128 is shown. A project window names its own
    // resource, the message window uses 134, and any other child uses 133.
    int resource = 128;
    if (auto* project = dynamic_cast<ProjectChildWindow*>(child))
        resource = project->resource();
    else if (child && child == messages_->frame())
        resource = 134;
    else if (child)
        resource = 133;
    showMenuResource(resource);
    refreshTitle();
    if (!dynamic_cast<ProjectChildWindow*>(child))
        if (QLabel* p = pane(2))
            p->clear();
    // This comes last because showMenuResource may just have built new menus, whose popups still
    // have their default state.
    updateCommands();
}

void CMainFrame::refreshTitle()
{
    // The active document's name follows the program's.
    QString title = QString::fromUtf8(uiText(applicationTitle()));
    if (QMdiSubWindow* child = area_->activeSubWindow())
        title += " - " + child->windowTitle();
    setWindowTitle(title);
}

// ---- child windows ----

std::vector<ProjectChildWindow*> CMainFrame::projectWindows() const
{
    std::vector<ProjectChildWindow*> out;
    for (QMdiSubWindow* w : area_->subWindowList())
        if (auto* p = dynamic_cast<ProjectChildWindow*>(w))
            out.push_back(p);
    return out;
}

ProjectChildWindow* CMainFrame::activeProjectWindow() const
{
    // With no active child the cast of null gives null, so callers need only one test for both "no
    // window" and "not a project".
    return dynamic_cast<ProjectChildWindow*>(area_->activeSubWindow());
}

// The outer loop makes two passes, so if windows of both kinds had the same slot, the one with
// resource 129 would be found before the one with 132. Null means that no window shows the slot.
ProjectChildWindow* CMainFrame::findProjectWindow(int slot) const
{
    // Projects first, then legacy projects, as the templates are searched.
    for (int resource : {129, 132})
        for (ProjectChildWindow* p : projectWindows())
            if (p->resource() == resource && p->document().slot == slot)
                return p;
    return nullptr;
}

// ---- placement ----

WindowPlacement CMainFrame::currentPlacement() const
{
    WindowPlacement p;
    // A maximized or minimized window keeps its ordinary size in normalGeometry; when that is not
    // valid, the present geometry is used.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    // Right and bottom are one past the edge: left 100 and width 800 give 900, and restoring
    // computes 900 - 100 = 800. QRect::right() would give 899 and lose a pixel on each save and
    // restore.
    p.normal = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    p.show = isMaximized() ? ShowCommand::Maximized : isMinimized() ? ShowCommand::Minimized : ShowCommand::Normal;
    return p;
}

// The default geometry is set before the profile is read because currentPlacement() is handed over
// as the starting value. On a free area of 1920 by 1080 the default is 1440 by 810, placed 240
// from the left and 135 from the top.
void CMainFrame::restoreWindowPlacement(ShowCommand start)
{
    // A first start: three quarters of the screen, centred.
    if (QScreen* s = screen()) {
        const QRect free = s->availableGeometry();
        const QSize size = free.size() * 3 / 4;
        setGeometry(QRect(free.topLeft() + QPoint((free.width() - size.width()) / 2, (free.height() - size.height()) / 2),
                          size));
    }
    const WindowPlacement p = restoredPlacement(profile_, currentPlacement(), start);
    const WindowRect& r = p.normal;
    // An empty or reversed rectangle is passed over, and the geometry set above stays.
    if (r.right > r.left && r.bottom > r.top)
        setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    switch (p.show) {
    case ShowCommand::Hide: hide(); break;
    case ShowCommand::Minimized: showMinimized(); break;
    case ShowCommand::Maximized: showMaximized(); break;
    case ShowCommand::Normal: show(); break;
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The placement is saved before anything can refuse the close, so it is written even if the
    // program then stays open.
    saveWindowPlacement(profile_, currentPlacement());
    // The editing sessions are asked before any child is closed; a refusal here leaves all windows
    // as they were.
    if (closingSessions && !closingSessions()) {
        event->ignore();
        return;
    }
    // Every child closes first; one whose save prompt was cancelled keeps the program open.
    area_->closeAllSubWindows();
    if (!area_->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool CMainFrame::event(QEvent* event)
{
    // When the window is activated and no widget in it has the focus, the active child's content
    // gets it, so that typing goes there at once.
    if (event->type() == QEvent::WindowActivate && !focusWidget())
        if (QMdiSubWindow* child = area_->activeSubWindow(); child && child->widget())
            child->widget()->setFocus(Qt::ActiveWindowFocusReason);
    return QMainWindow::event(event);
}

// The timer's last update may be up to 400 ms old, and a shortcut works only if its action is
// enabled. Updating here lets a key pressed just after a change meet the right state. Events of
// other windows, such as dialogs, are left out, and the event itself is passed on.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Sent to the focus widget before the key is matched to a shortcut.
    if (event->type() == QEvent::ShortcutOverride && !shuttingDown_)
        if (const auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == this)
            updateCommands();
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // Links that are not local files are skipped one by one; the rest of the drop is still opened.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile() && openDroppedFile)
            openDroppedFile(url.toLocalFile().toStdString());
    event->acceptProposedAction();
}

void CMainFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (!store_ || shuttingDown_)
        return;
    // Slots count from 1 to kSlots inclusive. A slot must be in use and have a window before its
    // section views are told of the move.
    for (int slot = 1; slot <= RixPIO::kSlots; ++slot)
        if (store_->isSlotInUse(slot) && findProjectWindow(slot))
            reports_->updateOpenSectionViews(slot);
}

// ---- window messages ----

void CMainFrame::setEditorReports(EditorReports* sessions) { reports_ = sessions ? sessions : noReports_.get(); }

void CMainFrame::editorClosed(codenum code) { onUserMessage(CloseEditor, 0, code); }

void CMainFrame::forgetSession(codenum code) { onUserMessage(ForgetEditor, 0, code); }

void CMainFrame::sessionEnded(int code, codenum latest)
{
    onUserMessage(EditTerminate, static_cast<std::uintptr_t>(code), latest);
}

// Unpacks the editor's values and packs them again in the form of the Advise message. A posted
// report returns Ok before it has been handled, so its real result reaches nobody; a direct one
// returns what onAdvise gives, such as the outcome of a save.
StoreError CMainFrame::editorAdvise(codenum code, AdviseCode advise, std::uint32_t values, bool posted)
{
    const EditorValues v = unpackEditorValues(values);
    const std::uintptr_t wparam = packAdviseWparam(static_cast<int>(advise), v.pageCount, v.pageWidth);
    const std::intptr_t lparam = packAdviseLparam(v.characterSize, code);
    if (posted) {
        postUserMessage(Advise, wparam, lparam);
        return err::Ok;
    }
    return static_cast<StoreError>(onUserMessage(Advise, wparam, lparam));
}

void CMainFrame::postUserMessage(int n, std::uintptr_t wparam, std::intptr_t lparam)
{
    // The call waits in the event queue with the frame as its context, and is dropped if the frame
    // is destroyed first. The arguments travel as plain numbers, so a text pointer sent this way
    // would have to stay valid until then.
    QMetaObject::invokeMethod(this, [this, n, wparam, lparam] { onUserMessage(n, wparam, lparam); },
                              Qt::QueuedConnection);
}

std::intptr_t CMainFrame::onUserMessage(int n, std::uintptr_t wparam, std::intptr_t lparam)
{
    // The codenum is the low 16 bits of lparam. That reading holds for the first four messages;
    // the others use lparam as a text pointer, a string id, a slot or a packed value and ignore
    // this variable.
    const auto code = static_cast<codenum>(lparam & 0xFFFF);
    switch (n) {
    case EditTerminate:
        return shuttingDown_ ? 0 : onEditTerminate(static_cast<int>(wparam), code);
    case CloseEditor:
        return shuttingDown_ ? 0 : onCloseEditor(code);
    case ForgetEditor:
        return shuttingDown_ ? 0 : onForgetEditor(code);
    case DestroyEditorView:
        return shuttingDown_ ? 0 : onDestroyEditorView(code);
    case StatusText:
        return onStatusText(reinterpret_cast<const char*>(wparam), static_cast<int>(lparam));
    case SetPane2Text:
    case SetPane3Text:
    case SetPane1Text: {
        const int paneNumber = n == SetPane2Text ? 2 : n == SetPane3Text ? 3 : 1;
        const auto* text = reinterpret_cast<const char*>(lparam);
        if (QLabel* p = pane(paneNumber)) {
            p->setText(text ? fromAnsi(text) : QString());
            // Painted at once, so the text appears even when the caller goes on working without
            // returning to the event loop.
            p->repaint();
        }
        return 0;
    }
    case Advise:
        // A save that comes while the program ends is not taken: its text
        // stays in the working file, which is kept.
        return shuttingDown_ ? intptr_t{err::Cancelled} : onAdvise(wparam, lparam);
    case ListFilterChanged:
        return onListFilterChanged(static_cast<int>(wparam), static_cast<int>(lparam));
    case HeaderLayoutChanged: {
        // The active project's header window redraws from the layout; with the
        // header window itself active, the project of the slot named.
        ProjectChildWindow* w = activeProjectWindow();
        if (!w)
            w = findProjectWindow(static_cast<int>(lparam));
        if (w)
            w->headerLink().onHeaderLayoutChanged();
        return 0;
    }
    case GetPrinterLineLength:
        return onGetPrinterLineLength(static_cast<int>(lparam));
    default:
        return 0;
    }
}

void CMainFrame::trace(const std::string& line, bool caretToEnd)
{
    // Without settings or with tracing off nothing is written, but callers still build the line
    // first.
    if (!settings_ || !settings_->debugTrace)
        return;
    if (caretToEnd)
        messages_->messageCaretToEnd();
    messages_->messageFontSize10();
    messages_->appendMessageText(line + "\r\n");
}

// Ends the editing of one section. The result of the write-back or of the windowless path goes
// only into the trace; the message itself answers 0 in all cases.
std::intptr_t CMainFrame::onEditTerminate(int endCode, codenum code)
{
    if (code == kNoSection) {
        trace("\tOnEditTerminate - Exit: with 'unassigned codenum'", true);
        return 0;
    }
    trace(endCode == 2 ? "\tOnEditTerminate - Entry: EDISAVEANDCLOSE" : "\tOnEditTerminate - Entry: EDIDISCARDANDCLOSEIFOPEN",
          true);
    const int slot = codeSlot(code);
    int rc = 0;
    if (ProjectChildWindow* view = findProjectWindow(slot)) {
        // The editing is ended before the source file is written back, and the write-back happens
        // only for a document whose trackChanges is 0, the temporary one-file project.
        reports_->editTerminate(slot, endCode, code, nullptr, 0);
        if (view->document().trackChanges == 0)
            rc = reports_->writeBackSourceFile(slot, code);
        trace("\tOnEditTerminate - Exit: 'myProjectView != NULL', ret = " + std::to_string(rc), false);
    } else {
        // With no project window open, the end code is applied through the reports object alone,
        // and no source file is written back here.
        rc = reports_->applyEditTerminate(endCode, code);
        trace("\tOnEditTerminate - Exit: 'myProjectView == NULL', ret = " + std::to_string(rc), false);
    }
    return 0;
}

std::intptr_t CMainFrame::onCloseEditor(codenum code)
{
    trace("theApp.OnCloseEditor - Entry: codenum = " + hex(code), true);
    // Told before the checks below, so it also happens for a codenum that has no section or no
    // window.
    reports_->editorClosed();
    ProjectChildWindow* view = findProjectWindow(codeSlot(code));
    if (!view || isNoSection(code)) {
        trace("theApp.OnCloseEditor - Exit with 'myProjectView == NULL'", false);
        return 0;
    }
    reports_->closeEditingDocument(code);
    // Noted before the pointer is cleared, because the trace at the end still reports whether
    // there was one.
    const bool hadDocument = lastEditDocument_ != nullptr;
    lastEditDocument_ = nullptr;
    lastEditCodenum_ = 0;
    // The temporary one-file project lives only as long as its one editor.
    if (view->document().trackChanges == 0) {
        view->document().onCloseDocument();
        view->close();
    }
    trace("theApp.OnCloseEditor - Exit: with 'myProjectView != NULL'", false);
    trace(std::string("                          lastSectionDoc = ") + (hadDocument ? "non-NULL" : "NULL"), false);
    return 0;
}

std::intptr_t CMainFrame::onForgetEditor(codenum code)
{
    // A late message may name a project already closed, so the slot must still be in use.
    if (!isNoSection(code) && store_ && store_->isSlotInUse(codeSlot(code)))
        reports_->forgetEditor(code);
    return 0;
}

std::intptr_t CMainFrame::onDestroyEditorView(codenum code)
{
    if (!isNoSection(code))
        reports_->destroyEditorView(code);
    return 0;
}

std::intptr_t CMainFrame::onStatusText(const char* text, int stringId)
{
    // A null text means that the string id is used instead; a given text makes the id irrelevant.
    statusBar()->showMessage(fromAnsi(text ? std::string(text) : loadString(stringId)));
    return 0;
}

void CMainFrame::rememberEdit(codenum code, void* document)
{
    lastEditCodenum_ = code;
    lastEditDocument_ = document;
}

// Handles one report from an editor. The codenum is first checked for an open project window, then
// replaced by the latest one of its document, and then the report's code selects the action. Codes
// 1 to 3 return the result of editTerminate; all other paths return 0.
std::intptr_t CMainFrame::onAdvise(std::uintptr_t wparam, std::intptr_t lparam)
{
    const AdviseMessage m = decodeAdvise(wparam, lparam);
    trace(std::string("Advise - Entry, fcn = ") + adviseCodeName(m.code) + ", codenum = " + std::to_string(m.code16),
          true);
    if (settings_ && settings_->debugTrace)
        messages_->activateMessageWindow();
    const int slot = codeSlot(m.code16);
    if (isNoSection(m.code16) || !findProjectWindow(slot)) {
        trace("Advise - Exit", false);
        return 0;
    }
    // Cleared for every report that gets this far; the cases that need the pair set it again
    // through rememberEdit, and after code 1 it stays empty.
    lastEditCodenum_ = 0;
    lastEditDocument_ = nullptr;
    codenum code = m.code16;
    void* document = nullptr;
    bool hasView = false;
    // The editor may still report under the codenum it was opened with. If the document has since
    // moved to a later one, the work goes on with that; if none is found, the reported codenum
    // stays and document is null.
    if (const auto found = reports_->documentByFirstCodenum(slot, code)) {
        document = found->document;
        code = found->latestCodenum;
        hasView = found->hasView;
    }
    const std::uint32_t values = editorValues(m);
    // What a save or a discard came to, for the editor's answer.
    int rc = 0;
    switch (m.code) {
    case 1:
        rc = reports_->editTerminate(slot, 1, code, document, values);
        break;
    case 2:
    case 3:
        rememberEdit(code, document);
        rc = reports_->editTerminate(slot, m.code, code, nullptr, values);
        break;
    case 6:
        if (!document) {
            // The editor's report has returned by now (the message was
            // posted); the next print request waits for the editor to settle.
            pendingPrints_.push_back({slot, code, m});
            // A running wait is not restarted, so a second report cannot push back the first one.
            if (!printWait_.isActive())
                printWait_.start();
            trace("Advise - Exit", false);
            return 0;
        }
        endPrintReport(slot, code, document, hasView, m);
        break;
    case 7:
        rememberEdit(code, document);
        storePrintedPageCount(code, m);
        break;
    default:
        break;
    }
    trace("Advise - Exit", false);
    return rc;
}

void CMainFrame::endPrintReport(int slot, codenum code, void* document, bool hasView, const AdviseMessage& m)
{
    // A document that is open in a view must not be ended by a print; it is only released. Without
    // a view, or without a document, the editing ends with code 3.
    if (document && hasView) {
        reports_->releaseNextSeriesDocument(document);
        return;
    }
    rememberEdit(code, document);
    reports_->editTerminate(slot, 3, code, nullptr, editorValues(m));
}

void CMainFrame::completePrintWait()
{
    if (pendingPrints_.empty())
        return;
    const PendingPrint p = pendingPrints_.front();
    // The entry is copied and removed, and the timer restarted, before any work is done. The early
    // return below therefore cannot hold up the rest of the queue. Each timeout finishes one
    // report, so three waiting reports take three intervals.
    pendingPrints_.pop_front();
    if (!pendingPrints_.empty())
        printWait_.start();
    if (shuttingDown_ || !findProjectWindow(p.slot))
        return;
    codenum code = p.code;
    void* document = nullptr;
    bool hasView = false;
    // The document is looked up again now, since none was found when the report came in; if there
    // is still none, endPrintReport gets null and ends the editing.
    if (const auto batch = reports_->printBatchDocument(p.slot)) {
        document = batch->document;
        hasView = batch->hasView;
    }
    endPrintReport(p.slot, code, document, hasView, p.message);
}

void CMainFrame::storePrintedPageCount(codenum code, const AdviseMessage& m)
{
    const auto series = reports_->printSeries(code);
    // Without a known print series the page count cannot be matched to a section, so it is
    // dropped.
    if (!series || !store_)
        return;
    // A position outside the series names no section: nothing is stored.
    const std::optional<codenum> target = pageCountTarget(code, *series, m.value);
    if (target && store_->isValidCode(*target))
        store_->setPageCount(*target, static_cast<std::uint8_t>(m.count));
}

std::intptr_t CMainFrame::onListFilterChanged(int which, int value)
{
    ProjectChildWindow* child = activeProjectWindow();
    // List settings belong to the active project window; with another child active, or none, the
    // change is ignored.
    if (!child)
        return 0;
    child->frame().applyListSetting(which, value);
    return 0;
}

std::intptr_t CMainFrame::onGetPrinterLineLength(int slot)
{
    // -1 tells the caller that the slot has no project to measure, as opposed to a real width.
    if (!store_ || !store_->isSlotInUse(slot))
        return -1;
    const FormatSettings& f = store_->slot(slot).header->format;
    // The width field also has bits outside kWidthMask, and these must be masked off or the
    // measured line would be wrong.
    return printerText().printerTextWidth(f.width & FormatSettings::kWidthMask, f.fontSize, f.fontText());
}

} // namespace tamrin
