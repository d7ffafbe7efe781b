#pragma once
// The application: the start-up sequence that makes the program's shared
// objects and its main window, the commands that belong to no one window
// (new, open, import, undo and redo, print setup, help, the demonstration
// project, ...), and the work done at exit while the main window still lives.
#include "projectview/editing/EditSession.h"
#include "shell/texts/DocumentKinds.h"
#include "shell/application/ParserHolder.h"
#include "shell/application/RixCmdLn.h"
#include "shell/frame/Splash.h"
#include "shell/frame/WindowPlacement.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;

class QTranslator;

namespace tamrin {

class CDAOTechStandardsSet;
class ChkPoint;
class CMainFrame;
class CTamrinPrj;
class CTamrinPView;
class DivisionTitles;
class AppEditingHost;
class AppEntryPrompts;
class EditingSessions;
class EditorProtocol;
class EditorReports;
class EditorSessionReports;
class SectionEditOps;
class SocketEditorProtocol;
class SystemFilePrinter;
class FilePrompts;
class HelpPages;
class InstallerSheets;
class MessageWindow;
class ProjectChildWindow;
class QtPrinterText;
class QtServices;
class RixPIO;
class SGMLParser;
class Splash;
class StandardProfiles;
class SYSIO;

struct AppOptions {
    std::string programFileName = "tamrin"; // decides the language pack
    std::vector<std::string> parameters;    // the command line after the name
    ShowCommand show = ShowCommand::Normal;
    // Tests give their own prompts and keep their captured services; the
    // program gets Qt's dialogs and message boxes.
    FilePrompts* prompts = nullptr;
    bool installServices = true;
    // Told the name of each start-up step as it begins (tests watch the order).
    std::function<void(const std::string& step)> onStep;
    // Where the section editor program is started from; empty: the program's
    // own folder (tests point it at a stand-in).
    std::string editorFolder;
    // The master installer's dialog on an installer package; true on OK.
    // Not set: the package is refused with a message.
    std::function<bool(int slot)> runInstaller;
};

class CTamrinApp : public QObject {
    Q_OBJECT
public:
    explicit CTamrinApp(AppOptions options);
    ~CTamrinApp() override;

    // The start-up sequence; false ends the program at once.
    bool initInstance();
    // Exit work, while the main window still exists; the program's exit code.
    int exitInstance();
    // True when start-up ended the program's work itself (the installer ran).
    bool finishedAtStartup() const { return finishedAtStartup_; }

    SYSIO* settings() const { return settings_.get(); }
    RixPIO* store() const { return store_.get(); }
    ChkPoint* checkpoints() const { return checkpoints_.get(); }
    CMainFrame* frame() const { return frame_.get(); }
    MessageWindow& messages() const;
    DocumentKinds& kinds() { return kinds_; }
    const RixCmdLn& commandLine() const { return commandLine_; }
    // The language the help pages follow: the profile's at start-up.
    int helpLanguage() const { return helpLanguage_; }
    const std::string& helpContentsEnglish() const { return helpContentsEnglish_; }
    const std::string& helpContentsFrench() const { return helpContentsFrench_; }
    HelpPages& help() const { return *help_; }
    void setEditorReports(EditorReports* sessions);
    // The program's editing sessions and the registry the project views share.
    EditingSessions& editingSessions() const { return *editingSessions_; }
    EditSessions& editRegistry() { return editRegistry_; }
    AppEditingHost& editingHost() const { return *editingHost_; }
    // The editor program's protocol; null when no private service folder could be made.
    SocketEditorProtocol* editorProtocol() const { return protocol_.get(); }
    const std::string& editorServiceFolder() const { return serviceFolder_; }
    // The sheets the master installer's dialog opens (its Word export
    // preferences, the package's text font, the forms of section numbers).
    InstallerSheets& installerSheets();
    // The edit operations of the project window showing slot, or null.
    SectionEditOps* sectionEditing(int slot) const;
    // Called once at exit, before the frame goes, to shut the editor library down.
    std::function<void()> shutDownEditorLibrary;

    // ---- the splash window ----
    Splash* splash() const { return splash_.get(); }
    // Idle processing: removes the splash once more than 2500 ms have passed.
    bool removeSplashIfDue(qint64 elapsedMs);

    // ---- commands ----
    bool onCommand(int id);
    bool onUpdateCommand(int id, QAction& action);
    void onFileNew();
    bool onNewProject(bool visible = true);
    // A new, empty project in a window of its own; none when it cannot be made.
    ProjectChildWindow* openNewProjectWindow(bool visible);
    void onOpenProject();
    void onImportOldProject();
    // Edit a Master or Word File: the file in a hidden one-file project, written back when its edit ends.
    void onOpenMasterFiles();
    void onClearRecentFiles();
    void onEditUndo(bool redo);
    void onOpenDemoProject();
    void onFilePrintSetup();
    bool recentListCleared() const { return recentCleared_; }
    bool openLastProject() const { return openLastProject_; }

    // Opens a file through its document kind; an open project is activated.
    bool openDocumentFile(const std::string& path);
    CTamrinPView* findProjectView(int slot) const;
    int openLinkedProjects(int slot);
    // Finds (and copies to the documents folder when needed) a demonstration project.
    bool locateDemoProject(std::string& result, const std::string& name);

    // ---- file prompts (paths as the file system spells them) ----
    bool promptTextFileName(std::string& name);
    bool promptProjectFileName(std::string& name);
    bool promptAnyFileName(std::string& name);
    bool promptFileNames(std::vector<std::string>& names);
    bool promptSaveFileName(std::string& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class DocumentHost;
    void step(const char* name);
    void registerDocumentKinds();
    void createSingletons();
    void createEditingBridge();
    // The commands that add sections to the active project (and their rules).
    void onAddSections();
    void onImportDocuments();
    void onNewSection();
    void onProjectProperties();
    void onSystemPreferences();
    void connectAddingCommands(ProjectChildWindow& window);
    // The open sessions' save questions when the main window closes; false on cancel.
    bool closeEditingSessions();
    void removeSplash();
    bool runInstallerBranch();
    // The master installer's dialog on the package in slot; current receives
    // the package's slot at its end (an issue switch moves it). True on OK.
    bool runInstallerDialog(int slot, int& current);
    bool openDivisionTitlesWindow();
    bool openProjectFile(const std::string& path, int resource);
    ProjectChildWindow* showProjectWindow(std::unique_ptr<CTamrinPrj> document, int resource);
    void rememberRecent(const std::string& path);
    bool promptOpen(int titleId, int resource, std::string& name);

    AppOptions options_;
    RixCmdLn commandLine_;
    DocumentKinds kinds_;
    std::unique_ptr<StandardProfiles> profiles_;
    std::unique_ptr<SYSIO> settings_;
    std::unique_ptr<RixPIO> store_;
    std::unique_ptr<ChkPoint> checkpoints_;
    ParserHolder parser_;
    std::unique_ptr<DivisionTitles> divisionTitles_;
    std::unique_ptr<CDAOTechStandardsSet> standards_;
    std::unique_ptr<QtPrinterText> printer_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<QtServices> services_;
    std::unique_ptr<FilePrompts> ownPrompts_;
    FilePrompts* prompts_ = nullptr;
    std::unique_ptr<DocumentHost> host_;
    std::unique_ptr<HelpPages> help_;
    // Qt's own texts (standard buttons, key names) in French when the interface is.
    std::unique_ptr<QTranslator> qtTexts_;
    EditSessions editRegistry_;
    std::unique_ptr<SystemFilePrinter> filePrinter_;
    std::string serviceFolder_;
    std::unique_ptr<SocketEditorProtocol> protocol_;
    std::unique_ptr<EditingSessions> editingSessions_;
    std::unique_ptr<EditorSessionReports> editorReports_;
    std::unique_ptr<AppEditingHost> editingHost_;
    std::unique_ptr<AppEntryPrompts> entryPrompts_;
    std::unique_ptr<InstallerSheets> installerSheets_;
    int addSectionsFilterIndex_ = 0;
    std::unique_ptr<Splash> splash_;
    QElapsedTimer splashShown_;
    int language_ = 0;
    int helpLanguage_ = 0;
    std::string helpContentsEnglish_;
    std::string helpContentsFrench_;
    std::string multipleFileFolder_;
    bool openLastProject_ = false;
    bool recentCleared_ = false;
    bool finishedAtStartup_ = false;
    bool exited_ = false;
};

} // namespace tamrin
