/*
 * Starts, runs and closes the desktop application. initInstance builds the settings, store, main
 * frame, shared objects and editing bridge in an order where later stages use what earlier ones
 * made. Documents open through openDocumentFile, which picks a handler by kind; projects end up in
 * showProjectWindow, which gives them a window, editing support and list connections. The frame
 * calls back into onCommand to run a menu command and into onUpdateCommand to enable or disable
 * it. exitInstance saves the settings while the frame still lives, and the destructor then takes
 * users down before the objects they use.
 */
#include "shell/application/CTamrinApp.h"

#include "shell/application/FrameSheetMessages.h"
#include "shell/application/ShellInstallerSheets.h"
#include "shell/frame/ChildWindowLayout.h"
#include "shell/frame/TextDialog.h"
#include "shell/sheets/ProjectPropertySheet.h"
#include "shell/sheets/SystemPropertySheet.h"
#include "projectview/ui/HeaderWindowHost.h"

#include "platform/AppSingletons.h"
#include "platform/CodePage1252.h"
#include "platform/CommandIds.h"
#include "platform/FixedField.h"
#include "platform/KnownFolders.h"
#include "platform/PathParts.h"
#include "platform/Profile.h"
#include "platform/ServiceFolder.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "platform/ui/QtPrinterText.h"
#include "projectview/documents/CTamrinPjo.h"
#include "projectview/documents/CTamrinPrj.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/documents/ProjectDocumentHost.h"
#include "projectview/ui/CChildPFrm.h"
#include "projectview/ui/AddSectionsCommands.h"
#include "projectview/ui/CTamrinPView.h"
#include "sectiontext/databases/DivisionTitles.h"
#include "sectiontext/databases/TechStandardsSet.h"
#include "sectiontext/ui/DivisionTitlesWindow.h"
#include "shell/bridge/AppEditingHost.h"
#include "shell/frame/AppIcon.h"
#include "projectview/ui/AutostartInstaller.h"
#include "shell/frame/CMainFrame.h"
#include "shell/application/CommandRules.h"
#include "shell/bridge/EditingSessions.h"
#include "shell/bridge/EditorLibrary.h"
#include "shell/bridge/EditorReports.h"
#include "shell/bridge/EditorSessionReports.h"
#include "shell/application/FilePrompts.h"
#include "shell/application/HelpPages.h"
#include "shell/frame/MessageWindow.h"
#include "shell/application/ParserHolder.h"
#include "shell/frame/ProjectAdding.h"
#include "shell/frame/ProjectEditing.h"
#include "shell/frame/ProjectRewrites.h"
#include "shell/frame/ProjectChildWindow.h"
#include "shell/headers/CChildHeaderFrm.h"
#include "shell/headers/HeaderWindowLink.h"
#include "shell/frame/QtServices.h"
#include "shell/application/RecentFiles.h"
#include "shell/bridge/SocketEditorProtocol.h"
#include "shell/frame/Splash.h"
#include "shell/bridge/SystemFilePrinter.h"
#include "shell/application/RecoveryOffer.h"
#include "store/import/DocumentConverter.h"
#include "store/undo/ChkPoint.h"
#include "store/file/ProjectHeader.h"
#include "store/project/RixPIO.h"
#include "store/project/WorkingFileGuard.h"
#include "store/settings/SYSIO.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QLabel>
#include <QMdiArea>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <filesystem>

namespace tamrin {
namespace {

namespace fs = std::filesystem;

// Links are followed. A folder, a missing path or one that cannot be examined gives false, since
// the error_code form reports failures without throwing.
bool fileExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Texts of the catalogue are ANSI; Qt wants UTF-8. Paths are the file
// system's own bytes and pass unchanged.
std::string toUtf8(const std::string& ansi) { return ansiToUtf8(ansi); }

} // namespace

// What the project documents ask of the application.
class CTamrinApp::DocumentHost final : public ProjectDocumentHost {
public:
    explicit DocumentHost(CTamrinApp& app) : app_(app) {}
    std::optional<std::string> askSavePath(const std::string& proposed) override
    {
        std::string name = proposed;
        if (!app_.prompts_)
            return std::nullopt;
        // Both ways out without a path, no prompts object and a cancelled dialog, give nullopt, so
        // the document needs just one test for "not chosen".
        const auto chosen = app_.prompts_->saveFile(toUtf8(loadString(61441)), name, app_.kinds_.filter(129));
        if (!chosen)
            return std::nullopt;
        return *chosen;
    }
    // Closing a project asks each open editor to end its edit first.
    void closeEditingDocument(codenum code) override
    {
        // The sessions are made late in startup and dropped in the destructor, so they are tested
        // first. The registry test keeps a code that no editor has open from starting a round of
        // questions.
        if (app_.editingSessions_ && app_.editRegistry_.findByAnyCode(code))
            app_.editingSessions_->endAsking({code});
    }
    void openLinkedProjects(int slot) override { app_.openLinkedProjects(slot); }

private:
    CTamrinApp& app_;
};

// DocumentHost receives the application while it is still being constructed; that works because
// its constructor stores the reference and calls nothing through it.
CTamrinApp::CTamrinApp(AppOptions options) : options_(std::move(options)), host_(std::make_unique<DocumentHost>(*this))
{
    // Prompts handed in by the caller are borrowed, not owned. When there are none, initInstance
    // makes its own once the frame exists to be their parent.
    prompts_ = options_.prompts;
}

// Tears down in dependency order: windows, sessions, reports, protocol, frame, then the shared
// objects and lastly store and settings. host_ is not reset here, because documents hold a
// reference to it; it goes with the members after this body has run.
CTamrinApp::~CTamrinApp()
{
    // A run that ended without exitInstance still gets its settings saved here, while settings_
    // and frame_ exist.
    if (!exited_)
        exitInstance();
    removeSplash();
    qApp->removeEventFilter(this);
    // Windows go before the documents' store and the singletons they use;
    // the save prompts ran when the main window closed.
    if (frame_)
        for (QMdiSubWindow* w : frame_->mdiArea().subWindowList())
            delete w;
    services_.reset();
    if (editingSessions_) {
        // Sessions are closed here but freed further down: the editor reports and the editing host
        // hold references to them and must go first.
        editingSessions_->closeAll();
        // The guard is cleared only when it is still this object's own; one installed by somebody
        // else in the meantime stays in place.
        if (appSingleton<WorkingFileGuard>() == editingSessions_.get())
            installAppSingleton<WorkingFileGuard>(nullptr);
    }
    // The frame outlives the reports object by a few lines, so its pointer is cleared before the
    // object is freed.
    if (frame_)
        frame_->setEditorReports(nullptr);
    editorReports_.reset();
    editingHost_.reset();
    // A start that stopped early (embedded, automated or installer) did not set the main frame,
    // hence the comparison instead of a plain clearing.
    if (mainFrame() == frame_.get())
        setMainFrame(nullptr);
    // The protocol reports to the frame: it goes first (no session uses it any more).
    protocol_.reset();
    frame_.reset();
    editingSessions_.reset();
    // The folder holds the protocol's sockets and goes after the protocol itself. The name is
    // empty when no folder could be made, and then nothing may be removed.
    if (!serviceFolder_.empty()) {
        std::error_code ec;
        fs::remove_all(serviceFolder_, ec);
    }
    // Every global pointer is cleared before the first owner below is reset, so that code run by
    // one of these destructors finds null in a lookup and not an object already freed.
    installAppSingleton<CDAOTechStandardsSet>(nullptr);
    installAppSingleton<DivisionTitles>(nullptr);
    installAppSingleton<ChkPoint>(nullptr);
    installAppSingleton<SGMLParser>(nullptr);
    installAppSingleton<RixPIO>(nullptr);
    installAppSingleton<SYSIO>(nullptr);
    setPrinterText(nullptr);
    standards_.reset();
    divisionTitles_.reset();
    // The checkpoints were built on *store_ and so must be freed before it.
    checkpoints_.reset();
    parser_.reset();
    store_.reset();
    settings_.reset();
    installStringPack(nullptr);
    if (qtTexts_)
        QCoreApplication::removeTranslator(qtTexts_.get());
}

MessageWindow& CTamrinApp::messages() const { return frame_->messages(); }

// Called before a stage begins, so the last name reported is the stage that was running when
// startup stopped.
void CTamrinApp::step(const char* name)
{
    if (options_.onStep)
        options_.onStep(name);
}

void CTamrinApp::setEditorReports(EditorReports* sessions)
{
    if (frame_)
        frame_->setEditorReports(sessions);
}

// False comes back in one case: the file named on the command line could not be opened. Embedded,
// automated and installer runs return true early, before a document window is opened;
// finishedAtStartup_ marks the installer run, whose work is already done by then.
bool CTamrinApp::initInstance()
{
    step("profile");
    profiles_ = std::make_unique<StandardProfiles>();

    step("settings");
    settings_ = std::make_unique<SYSIO>();
    settings_->detectWindowsVersion();

    step("language");
    settings_->readUILanguage(language_);
    settings_->setCWD();

    step("command line");
    // A language given on the command line wins over the stored one. It has to be settled here,
    // because the help, the language pack and Qt's own texts below all go by language_.
    commandLine_ = RixCmdLn::parse(options_.parameters);
    if (commandLine_.language)
        language_ = *commandLine_.language;

    // The help follows the interface's language, the command line's choice included.
    step("help");
    helpLanguage_ = language_;
    help_ = std::make_unique<HelpPages>(settings_->folders.programFolder);

    step("language pack");
    installLanguagePack(packForProgram(options_.programFileName));
    setInterfaceLanguage(language_ == 1 ? French : English);
    if (language_ == 1) {
        qtTexts_ = std::make_unique<QTranslator>();
        // Qt's texts for its standard dialogs and buttons come from a separate catalogue. When it
        // cannot be loaded those stay untranslated, and the reset tells the destructor that there
        // is no translator to remove.
        if (qtTexts_->load(QLocale(QLocale::French), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qtTexts_.get());
        else
            qtTexts_.reset();
    }

    step("document kinds");
    // The handlers capture just this and are not run yet, so they can be registered before the
    // store and the frame exist.
    registerDocumentKinds();

    step("preferences");
    settings_->loadSettings();
    // Set after loading, so that the language in use, the command line's choice included, stands
    // whatever the stored preferences say.
    settings_->uiLanguage = language_;

    step("store");
    store_ = std::make_unique<RixPIO>();

    step("main frame");
    frame_ = std::make_unique<CMainFrame>(userProfile(), store_.get(), settings_.get());
    frame_->setWindowIcon(appIcon());
    help_->windowParent = frame_.get();
    // The frame knows nothing of this class beyond these callbacks. They capture this without
    // owning it, which holds because the destructor resets the frame while the application object
    // is still alive.
    frame_->handleCommand = [this](int id) { return onCommand(id); };
    frame_->updateCommand = [this](int id, QAction& a) { return onUpdateCommand(id, a); };
    frame_->openRecentFile = [this](const std::string& path) { openDocumentFile(path); };
    frame_->openDroppedFile = [this](const std::string& path) { openDocumentFile(path); };
    frame_->setRecentFiles(RecentFiles(userProfile()).read());
    if (options_.installServices)
        services_ = std::make_unique<QtServices>(*frame_);
    if (!prompts_) {
        ownPrompts_ = std::make_unique<QtFilePrompts>(frame_.get());
        prompts_ = ownPrompts_.get();
    }
    // An embedded run starts hidden whatever the caller asked for.
    const ShowCommand show = commandLine_.runEmbedded ? ShowCommand::Hide : options_.show;
    frame_->restoreWindowPlacement(show);

    step("splash");
    // No splash when a file is to be opened or another program drives this one: it would lie over
    // the document or appear without a visible window.
    if (!commandLine_.runEmbedded && commandLine_.fileName.empty()) {
        if (!frame_->isMinimized() && commandLine_.showSplash) {
            // A window of its own (not a child the frame deletes), so that
            // the application alone decides when it goes.
            splash_ = std::make_unique<Splash>();
            splash_->show();
            if (QScreen* screen = frame_->screen())
                splash_->centreOn(screen->geometry());
            // The filter sits on the application object and so sees the events of every window; a
            // press anywhere can then end the splash early.
            qApp->installEventFilter(this);
            // The timer only wakes the idle check; the check decides.
            QTimer::singleShot(Splash::kShowMs + 1, this, [this] { removeSplashIfDue(splashShown_.elapsed()); });
        }
        splashShown_.start();
    }

    step("singletons");
    // Both calls come before a project can open. The installer branch needs checkpoints_, and
    // showProjectWindow leaves out undo and editing support when checkpoints_ or editingHost_ is
    // still null.
    createSingletons();
    createEditingBridge();

    if (commandLine_.runEmbedded || commandLine_.runAutomated)
        return true;

    step("installer");
    if (runInstallerBranch()) {
        // The return value alone cannot tell this from an ordinary start, as both are true; this
        // flag makes the difference.
        finishedAtStartup_ = true;
        return true;
    }

    step("shell command");
    // The preference counts for this one call of onFileNew. It is cleared right after, so a later
    // New command gives an empty project instead of reopening the last one.
    openLastProject_ = settings_->settings.OpenLastProject != 0;
    bool opened = true;
    if (!commandLine_.fileName.empty())
        opened = openDocumentFile(commandLine_.fileName);
    else
        onFileNew();
    openLastProject_ = false;
    if (!opened)
        return false;
    setMainFrame(frame_.get());
    frame_->updateCommands();
    step("recovery");
    offerRecoveredEdits(*this);
    return true;
}

void CTamrinApp::registerDocumentKinds()
{
    // A kind can lack either handler: 132 can be opened but not created, 133 and 134 can be
    // created but not opened. openDocumentFile therefore tests open before calling it.
    kinds_.find(129)->open = [this](const std::string& path) { return openProjectFile(path, 129); };
    kinds_.find(129)->openNew = [this] { return onNewProject(true); };
    kinds_.find(132)->open = [this](const std::string& path) { return openProjectFile(path, 132); };
    kinds_.find(133)->openNew = [this] { return openDivisionTitlesWindow(); };
    kinds_.find(134)->openNew = [this] { return messages().openMessageWindow(); };
}

void CTamrinApp::createSingletons()
{
    printer_ = std::make_unique<QtPrinterText>();
    setPrinterText(printer_.get());
    parser_ = makeParser();
    // Checkpoints refer to the store, so store_ must exist by now; initInstance makes it several
    // stages earlier.
    checkpoints_ = std::make_unique<ChkPoint>(*store_);
    divisionTitles_ = std::make_unique<DivisionTitles>();
    standards_ = std::make_unique<CDAOTechStandardsSet>();
    // Every user of the standards tests for it: without its database there is none.
    if (!fileExists(standards_->databasePath()))
        standards_.reset();
    // Looked up once per run. The two Help contents commands are enabled by these strings, so a
    // page added while the program runs is not noticed until the next start.
    helpContentsEnglish_ = help_->page(0, 0);
    helpContentsFrench_ = help_->page(0, 1);
    // These registrations hand out raw pointers; ownership stays with the members. The standards
    // entry may be null, which is how its users learn that there is no database.
    installAppSingleton<SYSIO>(settings_.get());
    installAppSingleton<RixPIO>(store_.get());
    installAppSingleton<SGMLParser>(parser_.get());
    installAppSingleton<ChkPoint>(checkpoints_.get());
    installAppSingleton<DivisionTitles>(divisionTitles_.get());
    installAppSingleton<CDAOTechStandardsSet>(standards_.get());
}

void CTamrinApp::createEditingBridge()
{
    filePrinter_ = std::make_unique<SystemFilePrinter>();
    // The editor program sits beside this one; the folder is kept without its final separator.
    std::string programFolder = options_.editorFolder.empty() ? std::string(settings_->folders.programFolder)
                                                              : options_.editorFolder;
    // Several trailing separators are removed, but a lone "/" is kept: "/opt/app//" becomes
    // "/opt/app", while the root folder does not shrink to an empty name.
    while (programFolder.size() > 1 && programFolder.back() == '/')
        programFolder.pop_back();
    // The editor program is reached through sockets in a folder only this
    // user can enter; without one it cannot be reached and sessions say so.
    std::string why;
    serviceFolder_ = createServiceFolder(why);
    if (!serviceFolder_.empty())
        protocol_ = std::make_unique<SocketEditorProtocol>(*store_, *settings_, *frame_, serviceFolder_);
    else
        log().write("No private folder for the editor program's sockets: " + why);
    // protocol_.get() is null here when no private folder could be made. The sessions are still
    // created, so that the rest of the program can rely on them.
    EditorHostServices services{*store_, *settings_, *frame_, protocol_.get(), filePrinter_.get(), programFolder,
                                [this](CTamrinDoc& document) {
                                    // editingHost_ is made after the sessions that hold this
                                    // function and freed before them, so both ends of its life
                                    // leave a span in which it is null.
                                    if (editingHost_)
                                        editingHost_->startWordProcessor(document);
                                }};
    editingSessions_ = std::make_unique<EditingSessions>(editRegistry_, std::move(services));
    // While editors are asked to end their edits the main window takes no
    // input: the answers are given in the editors' own windows.
    editingSessions_->onWaiting = [this](bool waiting) {
        // The same call enables the window again when waiting ends, and the empty text then clears
        // the status line. The literals are UTF-8 and are converted because the status line takes
        // ANSI.
        frame_->setEnabled(!waiting);
        statusSink().showText(waiting ? utf8ToAnsi(interfaceLanguage() == French
                                                       ? "Réponse de l'éditeur de section attendue (Enregistrer ou Abandonner)..."
                                                       : "Waiting for the section editor's answer (Save or Discard)...")
                                      : std::string());
    };
    editorReports_ = std::make_unique<EditorSessionReports>(*store_, editRegistry_, *editingSessions_,
                                                            [this](int slot) { return sectionEditing(slot); });
    editingHost_ = std::make_unique<AppEditingHost>(
        *editingSessions_, *frame_, [this](const std::string& proposed) -> std::optional<std::string> {
            std::string name = proposed;
            if (!promptSaveFileName(name))
                return std::nullopt;
            return name;
        });
    // One set of prompts serves every ProjectAdding and ProjectRewrites made later. The functions
    // go through the application, so each prompt uses its file kinds and remembered folder.
    entryPrompts_ = std::make_unique<AppEntryPrompts>(
        [this](std::string& name) { return promptTextFileName(name); },
        [this](std::string& name) { return promptAnyFileName(name); },
        [this](std::string& name) { return promptProjectFileName(name); },
        [this](std::vector<std::string>& names) { return promptFileNames(names); });
    editingHost_->externalSections = [this](codenum code) {
        // The code itself tells the slot, and the slot the window. With the project's window gone
        // there is nowhere to add, and the request is dropped.
        if (ProjectChildWindow* w = frame_->findProjectWindow(codeSlot(code))) {
            ProjectAdding adding(*w, *store_, *entryPrompts_);
            adding.adding().editExternalSection(code);
        }
    };
    editingHost_->divisionPrint = [this](int slot, int division) {
        if (CTamrinPView* view = findProjectView(slot))
            view->printDivision(division);
    };
    frame_->setEditorReports(editorReports_.get());
    // The frame runs this when it is closing, while the project windows and the reports still
    // exist to receive what the editors send back.
    frame_->closingSessions = [this] { return closeEditingSessions(); };
    // The store asks the sessions before it deletes a working file.
    installAppSingleton<WorkingFileGuard>(editingSessions_.get());
    // A function set beforehand is kept, so a caller can put its own in place of the library's
    // shutdown.
    if (!shutDownEditorLibrary)
        shutDownEditorLibrary = [] { EditorLibrary::instance().shutdown(); };
}

SectionEditOps* CTamrinApp::sectionEditing(int slot) const
{
    return frame_ ? ProjectEditing::of(frame_->findProjectWindow(slot)) : nullptr;
}

void CTamrinApp::connectAddingCommands(ProjectChildWindow& window)
{
    // Commands of the project's own list: external sections and project links.
    CTamrinPView& view = window.frame().listView();
    const std::pair<int, void (SectionAdding::*)()> commands[] = {
        {cmdid::AddExternalSections, &SectionAdding::onProjectAddExternalSections},
        {cmdid::LinkToProject, &SectionAdding::onProjectLinkToProject},
    };
    // The view may lack one of the actions; it is then passed over and the others are still
    // connected.
    for (const auto& [id, run] : commands) {
        QAction* a = view.action(id);
        if (!a)
            continue;
        a->setEnabled(true);
        // The window is the connection's context object: Qt drops the connection when the window
        // is destroyed, so w cannot be used after that. The ProjectAdding lives for one run of the
        // command.
        connect(a, &QAction::triggered, &window, [this, w = &window, run = run] {
            ProjectAdding adding(*w, *store_, *entryPrompts_);
            (adding.adding().*run)();
        });
    }
}

void CTamrinApp::onAddSections()
{
    // With no project window active there is nothing to add to.
    ProjectChildWindow* w = frame_->activeProjectWindow();
    if (!w)
        return;
    ProjectAdding adding(*w, *store_, *entryPrompts_);
    // The qualified name is needed: inside the class a plain onAddSections would find this member
    // and hide the free function that does the work.
    const AddSectionsResult result =
        tamrin::onAddSections(frame_.get(), adding.adding(), *settings_, addSectionsFilterIndex_, &w->frame().listModel());
    // New structured sections are listed even when the list left them out.
    if (!result.cancelled && result.structuredSeen)
        w->frame().applyListSetting(CChildPFrm::kShowStructured, 1);
}

void CTamrinApp::onImportDocuments()
{
    ProjectChildWindow* w = frame_->activeProjectWindow();
    if (!w)
        return;
    ProjectAdding adding(*w, *store_, *entryPrompts_);
    const DocumentConverter converter;
    // Tested before the import begins, so the user is not led through choosing files that could
    // not be converted.
    if (!converter.available()) {
        notifier().show(Severity::Warning,
                        utf8ToAnsi(interfaceLanguage() == French
                                       ? "Aucun convertisseur de documents (LibreOffice) n'est installé : "
                                         "aucun document n'a été importé."
                                       : "No document converter (LibreOffice) is installed: no document was imported."));
        return;
    }
    tamrin::onImportDocuments(frame_.get(), adding.adding(), *settings_, converter, &w->frame().listModel());
}

void CTamrinApp::onNewSection()
{
    ProjectChildWindow* w = frame_->activeProjectWindow();
    const std::string templatePath = std::string(settings_->folders.programFolder) + "NewSectn.sgm";
    if (!w)
        return;
    // Without its template the command would do nothing at all: say which file is missing.
    if (!fileExists(templatePath)) {
        // The message names the full path and not just the file, so that the user can see which
        // folder was searched.
        notifier().show(Severity::Warning, formatMessage(loadString(61729), {templatePath}));
        return;
    }
    ProjectAdding adding(*w, *store_, *entryPrompts_);
    (void)adding.adding().newSection(templatePath); // every failure is told there; a cancel needs nothing
}

bool CTamrinApp::closeEditingSessions()
{
    // Each editor asks its writer Save or Discard and reports back while the
    // frame and the projects still take its reports; one that does not
    // answer in time leaves its edit in the recovery folder.
    editingSessions_->endAllAsking();
    // True is returned however the editors answered: an edit left unanswered does not keep the
    // program open.
    return true;
}

bool CTamrinApp::openDivisionTitlesWindow()
{
    // Only one such window: a second request shows the one that is open.
    for (QMdiSubWindow* w : frame_->mdiArea().subWindowList())
        if (qobject_cast<DivisionTitlesWindow*>(w->widget())) {
            frame_->mdiArea().setActiveSubWindow(w);
            return true;
        }
    // Null means that the titles could not be opened; the user is told here, and no empty window
    // is added.
    DivisionTitlesWindow* window = DivisionTitlesWindow::open({}, divisionTitles_.get());
    if (!window) {
        notifier().show(Severity::Warning, formatMessage(loadString(61697), {"DivnTitl.db"}));
        return false;
    }
    QMdiSubWindow* sub = frame_->mdiArea().addSubWindow(window);
    // Closing destroys the window together with its frame, so the search above finds nothing
    // afterwards and the next request opens a fresh one.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(appIcon());
    sub->show();
    frame_->mdiArea().setActiveSubWindow(sub);
    return true;
}

// Decides whether the file on the command line is an installer package, and if so runs the
// installer in place of the normal start. The file is opened read-only as a probe. On false,
// initInstance goes on to open the same file as a document, so the probe must leave no slot
// occupied.
bool CTamrinApp::runInstallerBranch()
{
    const std::string& file = commandLine_.fileName;
    if (file.empty() || !fileExists(file))
        return false;
    int slot = 0;
    StoreError rc = store_->openProject(file, ProjectSlot::kReadOnly, slot);
    // ReadOnly is a success here, since read-only was asked for; other codes mean that the file
    // could not be opened as a project.
    if (rc != err::Ok && rc != err::ReadOnly)
        return false;
    rc = store_->loadProject(slot);
    // The header is looked at only after a clean load. Kind 6 marks a package; a file that loads
    // with an error is not treated as one, whatever its kind.
    const bool package = rc == err::Ok && store_->slot(slot).header->kind == 6;
    if (!package) {
        // The probe slot goes in every case, a load with damaged sections included.
        if (store_->isSlotInUse(slot))
            (void)store_->discardProject(slot); // in use: cannot fail
        return false;
    }
    // Recording of undo steps is suspended for the whole installation. The matching resume below
    // uses the same slot and command and comes before the slot is discarded.
    checkpoints_->suspend(slot, cmd::InstallProject);
    openLinkedProjects(slot);
    // Starts equal to slot, so with a caller's runInstaller, which cannot change it, the extra
    // clean-up is skipped. If the dialog moves from slot 1 to an issue in slot 3, slot 3 is
    // emptied first and slot 1 after it.
    int current = slot;
    const bool ok = options_.runInstaller ? options_.runInstaller(slot) : runInstallerDialog(slot, current);
    if (ok)
        settings_->saveSettings();
    // An issue chosen on OK replaces the package in a slot of its own.
    if (current != slot && store_->isSlotInUse(current)) {
        (void)store_->closeLinkedProjects(current); // read-only projects: nothing is written
        (void)store_->discardProject(current);
    }
    // The slot is in use and its links were opened read-only: neither can fail.
    if (store_->isSlotInUse(slot)) {
        (void)store_->closeLinkedProjects(slot);
        checkpoints_->resume(slot, cmd::InstallProject);
        (void)store_->discardProject(slot);
    }
    // The frame is hidden, not closed: it remains in place for the orderly shutdown that follows.
    frame_->hide();
    return true;
}

bool CTamrinApp::runInstallerDialog(int slot, int& current)
{
    AutostartInstaller dialog(*store_, *settings_, slot, installerSheets(), frame_.get());
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Read on Cancel as well as on OK, because the caller has to free whatever slot the dialog
    // ended on.
    current = dialog.packageSlot();
    return ok;
}

int CTamrinApp::exitInstance()
{
    // The destructor calls this too. The flag is set before the work starts, so a second call,
    // even one made from inside the first, does nothing.
    if (exited_)
        return 0;
    exited_ = true;
    removeSplash();
    // The frame still lives: editors reporting from here on are ignored.
    if (frame_)
        frame_->beginShutdown();
    // The function is optional and may have been replaced; an application whose initInstance did
    // not run can find it empty.
    if (shutDownEditorLibrary)
        shutDownEditorLibrary();
    // Null when initInstance did not run; there is then nothing to save. The save has to come
    // before the destructor frees the settings.
    if (settings_) {
        settings_->saveSettings();
        settings_->enableDebuggingData();
    }
    return 0;
}

// ---- splash ----

bool CTamrinApp::removeSplashIfDue(qint64 elapsedMs)
{
    // The result tells whether the splash is still up. A timer that fires after a press has
    // already taken the splash away ends here.
    if (!splash_)
        return false;
    if (!splashExpired(elapsedMs)) {
        // Waits just for the time that remains, plus one millisecond: were kShowMs 1000, a check
        // at 400 would be followed by one 601 ms later. As this is the timer's context, the call
        // is dropped if the application object goes first.
        QTimer::singleShot(static_cast<int>(Splash::kShowMs + 1 - elapsedMs), this,
                           [this] { removeSplashIfDue(splashShown_.elapsed()); });
        return true;
    }
    removeSplash();
    return false;
}

void CTamrinApp::removeSplash()
{
    // May be called at any time and repeatedly: once splash_ is null nothing happens. The event
    // filter goes with the splash, so later events are not routed through here for nothing.
    if (splash_) {
        qApp->removeEventFilter(this);
        splash_.reset();
        if (frame_)
            frame_->update();
    }
}

bool CTamrinApp::eventFilter(QObject* watched, QEvent* event)
{
    if (splash_ && eventRemovesSplash(event->type())) {
        auto* target = qobject_cast<QWidget*>(watched);
        if (target && (target == splash_.get() || splash_->isAncestorOf(target))) {
            // The press is on the splash itself: it goes once the press is delivered.
            qApp->removeEventFilter(this);
            splash_->hide();
            // release() gives up ownership before deleteLater(), so the object is not deleted
            // twice, and splash_ is null at once, which makes a pending timer check harmless.
            // Deleting it directly would free the widget that is about to receive this event.
            splash_.release()->deleteLater();
        } else {
            removeSplash();
        }
    }
    // The press itself goes on to its window.
    return QObject::eventFilter(watched, event);
}

// ---- documents ----

bool CTamrinApp::openDocumentFile(const std::string& path)
{
    // A project that is already open is brought forward, not loaded twice. Equal text is compared
    // first and needs no file system; equivalent() then catches links and other spellings, and its
    // error_code turns a failed look-up into "not the same".
    for (ProjectChildWindow* w : frame_->projectWindows()) {
        std::error_code ec;
        if (w->document().pathName() == path || fs::equivalent(w->document().pathName(), path, ec)) {
            frame_->mdiArea().setActiveSubWindow(w);
            return true;
        }
    }
    const DocumentKind* kind = kinds_.forPath(path);
    // An unknown kind, or one that cannot be opened from a file, is refused without a message; a
    // file that is missing is reported. Callers that need to tell the user about the first case
    // must do so themselves.
    if (!kind || !kind->open)
        return false;
    if (!fileExists(path)) {
        notifier().show(Severity::Warning, formatMessage(loadString(61729), {path}));
        return false;
    }
    return kind->open(path);
}

bool CTamrinApp::openProjectFile(const std::string& path, int resource)
{
    // Both kinds are held as a CTamrinPrj, so everything after the loading treats an older project
    // like a current one.
    std::unique_ptr<CTamrinPrj> document;
    if (resource == 132)
        document = std::make_unique<CTamrinPjo>(*store_, *settings_, &userProfile(), *host_);
    else
        document = std::make_unique<CTamrinPrj>(*store_, *settings_, &userProfile(), *host_);
    // The window is made only after loading succeeds: a failed document is freed on return, and
    // the path does not enter the recent list.
    if (!document->onOpenDocument(path))
        return false;
    showProjectWindow(std::move(document), resource);
    rememberRecent(path);
    return true;
}

// Takes over a document that is already loaded or newly made and returns its window, active and
// shown. The order matters: all connections are made before the window is added and activated, so
// its first commands find them in place.
ProjectChildWindow* CTamrinApp::showProjectWindow(std::unique_ptr<CTamrinPrj> document, int resource)
{
    // Allocated with plain new because Qt's MDI area becomes its parent at addSubWindow and
    // deletes it from then on.
    auto* window = new ProjectChildWindow(std::move(document), resource, *store_, *settings_, divisionTitles_.get());
    window->frame().setStatusPanes(frame_.get());
    window->headerLink().setStatusPanes(frame_.get());
    window->frame().setFrameMessages(frame_.get());
    if (editingHost_) {
        // The object is not stored here; sectionEditing finds it again from the window through
        // ProjectEditing::of.
        new ProjectEditing(*window, *store_, *settings_, *checkpoints_, editRegistry_, *editingHost_);
        connectAddingCommands(*window);
    }
    if (checkpoints_)
        new ProjectRewrites(*window, *store_, *settings_, *checkpoints_, &frame_->messages(), entryPrompts_.get());
    CTamrinPView& list = window->frame().listView();
    list.setSectionDrag(&frame_->sectionDrag());
    // Lets a copy go into a project that does not exist yet. Null tells the list that no new
    // project could be made.
    list.setNewProjectForCopy([this]() -> CTamrinPView* {
        ProjectChildWindow* made = openNewProjectWindow(true);
        return made ? &made->frame().listView() : nullptr;
    });
    // A drag may have started in the project being closed; the frame's shared drag state is told
    // of the slot before it can refer to a project that is gone.
    window->closed = [this](int slot) { frame_->sectionDrag().projectClosing(slot); };
    frame_->mdiArea().addSubWindow(window);
    if (settings_->settings.OpenProjectMaximised)
        window->showMaximized();
    else {
        placeInside(frame_->mdiArea(), *window);
        window->show();
    }
    frame_->mdiArea().setActiveSubWindow(window);
    return window;
}

void CTamrinApp::rememberRecent(const std::string& path)
{
    // Once cleared, the stored list stays empty for the rest of the run.
    if (recentCleared_)
        return;
    RecentFiles recent(userProfile());
    recent.add(path);
    // The list is read back after the addition, so the menu shows what is really stored, in its
    // order.
    frame_->setRecentFiles(recent.read());
}

bool CTamrinApp::onNewProject(bool visible) { return openNewProjectWindow(visible) != nullptr; }

ProjectChildWindow* CTamrinApp::openNewProjectWindow(bool visible)
{
    auto document = std::make_unique<CTamrinPrj>(*store_, *settings_, &userProfile(), *host_);
    if (!document->onNewDocument())
        return nullptr;
    ProjectChildWindow* w = showProjectWindow(std::move(document), 129);
    // The window is hidden after the usual showing; the caller still gets it and the project stays
    // open in its slot.
    if (!visible)
        w->hide();
    return w;
}

InstallerSheets& CTamrinApp::installerSheets()
{
    // Made at first use and then kept, so one object serves every installer dialog of the run.
    if (!installerSheets_)
        installerSheets_ = std::make_unique<ShellInstallerSheets>(*store_, *settings_);
    return *installerSheets_;
}

void CTamrinApp::onProjectProperties()
{
    ProjectChildWindow* active = frame_->activeProjectWindow();
    if (!active)
        return;
    FrameSheetMessages messages(*frame_);
    // The sheet works on the slot and not on the window, and takes over the list's form of section
    // numbers so that both show the same numbering.
    ProjectPropertySheet sheet(*store_, checkpoints_.get(), active->document().slot, messages, frame_.get(),
                               active->frame().listModel().numberForm());
    sheet.showHelp = [this](int context) { help_->show(context, helpLanguage_); };
    // Embedded texts are looked for in the documents folder first.
    sheet.chooseTextFile = [this]() -> std::optional<std::string> {
        std::string name = std::string(settings_->folders.documentsFolder) + "/*.txt";
        if (!promptTextFileName(name))
            return std::nullopt;
        return name;
    };
    sheet.run();
}

void CTamrinApp::onSystemPreferences()
{
    const std::string library = std::string(settings_->folders.programFolder) + "libscrivo.so";
    // The sheet is told beforehand whether the library and the project defaults database can be
    // used, as it does not look for them through this class.
    SystemPropertySheet sheet(*settings_, fileExists(library), settings_->canUseProjectDefaultsDatabase(), frame_.get());
    sheet.showHelp = [this](int context) { help_->show(context, helpLanguage_); };
    sheet.showNumberForms = [&sheet] { runTextDialog(385, false, &sheet); };
    SystemApplyEffects effects;
    // The sheet reports what it changed in effects; after a cancel there is nothing to carry out,
    // and the rest is skipped.
    if (!sheet.run(effects))
        return;
    ProjectChildWindow* active = frame_->activeProjectWindow();
    if (effects.autoSaveMessage == 205) {
        // Message 205 has a place for the project's name. With no project active a general phrase
        // fills it, converted to ANSI like the stored names.
        const std::string name = active ? std::string(store_->slot(active->document().slot).header->name.data())
                                        : utf8ToAnsi(interfaceLanguage() == French ? "vos projets" : "your projects");
        notifier().show(Severity::Info, formatMessage(loadString(205), {name}));
    } else if (effects.autoSaveMessage == 206) {
        notifier().show(Severity::Info, loadString(206));
    }
    if (effects.closeHeaderWindow && active)
        if (CTamrinPView* view = findProjectView(active->document().slot))
            if (HeaderWindowHost* host = view->headerWindowHost(); host && host->isHeaderWindowOpen())
                host->closeHeaderWindow();
    if (effects.languageChanged) {
        language_ = settings_->uiLanguage;
        // The interface language is switched before the menu is built again, because the menu
        // takes its texts from the language then in force.
        setInterfaceLanguage(language_ == 1 ? French : English);
        frame_->showMenuResource(frame_->menuResourceShown());
    }
    if (effects.refreshLists)
        frame_->onUserMessage(CMainFrame::ListFilterChanged, 0, 0);
}

void CTamrinApp::onFileNew()
{
    if (openLastProject_) {
        const std::string candidate = firstProjectEntry(RecentFiles(userProfile()).read());
        std::error_code ec;
        // The checks come before the opening so that a last project that has since vanished or is
        // empty leads quietly to a new one, without the warning openDocumentFile would show. A
        // failed opening also falls through to the new project.
        if (!candidate.empty() && fileExists(candidate) && fs::file_size(candidate, ec) > 0 &&
            openDocumentFile(candidate))
            return;
    }
    onNewProject(true);
}

CTamrinPView* CTamrinApp::findProjectView(int slot) const
{
    // Callers use this for slots taken from elsewhere, so null is an ordinary answer: the slot may
    // have no window, or the frame may not exist.
    ProjectChildWindow* w = frame_ ? frame_->findProjectWindow(slot) : nullptr;
    return w ? &w->frame().listView() : nullptr;
}

int CTamrinApp::openLinkedProjects(int slot) { return store_->openLinkedProjects(slot); }

bool CTamrinApp::locateDemoProject(std::string& result, const std::string& name)
{
    const std::string documents = std::string(settings_->folders.documentsFolder) + "/Quillon Projects/";
    const std::string inDocuments = documents + name;
    // A copy made on an earlier run is used again, so the writer's changes to the demo are kept.
    if (fileExists(inDocuments)) {
        result = inDocuments;
        return true;
    }
    // The writer works on a copy in the documents folder: the shipped file
    // stays as it came, whether installed or beside the program.
    const std::string shipped = std::string(settings_->folders.programFilesFolder) + "/Orvane/Quillon Professional/" + name;
    const std::string beside = std::string(settings_->folders.programFolder) + name;
    // The installed file is tried before the one beside the program. If copying the first fails,
    // the loop goes on; only the one beside the program may be opened in place.
    for (const std::string& source : {shipped, beside}) {
        if (!fileExists(source))
            continue;
        std::error_code ec;
        fs::create_directories(documents, ec);
        // Never over a file: a name that appeared meanwhile is kept as it is.
        if (fs::copy_file(source, inDocuments, fs::copy_options::none, ec)) {
            result = inDocuments;
            return true;
        }
        if (source == beside) {
            result = beside; // no copy could be made: the file itself
            return true;
        }
    }
    return false;
}

void CTamrinApp::onOpenDemoProject()
{
    const bool french = interfaceLanguage() == French;
    static const char* const english[] = {"RixProDemo.spp", "RixPDemo.spp"};
    static const char* const frenchNames[] = {"LumProDemo.spp", "LumPDemo.spp"};
    // Both arrays must keep the same number of names: the conditional then yields an array the
    // loop can run over, whereas different lengths would decay to pointers and not compile.
    for (const char* name : french ? frenchNames : english) {
        std::string path;
        if (locateDemoProject(path, name)) {
            openDocumentFile(path);
            return;
        }
    }
    // The message is ANSI, so the accented letter is the single byte E9. The m after it is no hex
    // digit and ends the escape.
    notifier().show(Severity::Info, french ? "Fichier de projet de d\xE9monstration pas disponible."
                                           : "Sorry, the demo project file is not available.");
}

// ---- prompts ----

bool CTamrinApp::promptOpen(int titleId, int resource, std::string& name)
{
    // name works both ways: on entry it gives the starting folder, file or pattern, on success it
    // holds the chosen path. After a cancel it is unchanged, so callers must go by the result and
    // not by name.
    const auto chosen = prompts_->openFile(toUtf8(loadString(titleId)), name, kinds_.filter(resource));
    if (!chosen)
        return false;
    name = *chosen;
    return true;
}

bool CTamrinApp::promptTextFileName(std::string& name) { return promptOpen(61440, 133, name); }
bool CTamrinApp::promptProjectFileName(std::string& name) { return promptOpen(61440, 129, name); }
bool CTamrinApp::promptAnyFileName(std::string& name) { return promptOpen(61440, 135, name); }

bool CTamrinApp::promptFileNames(std::vector<std::string>& names)
{
    // Emptied before the dialog, so a cancel leaves an empty list and not the caller's earlier
    // names.
    names.clear();
    const auto chosen = prompts_->openFiles(toUtf8(loadString(61440)), multipleFileFolder_, kinds_.filter(135));
    if (chosen.empty())
        return false;
    // Each at the head of the list: the list holds the selection reversed.
    for (const std::string& f : chosen)
        names.insert(names.begin(), f);
    // Because of the reversal, front() is the file chosen last; its folder is where the next
    // prompt starts. The empty case returned above, so front() exists.
    multipleFileFolder_ = folderPart(names.front());
    return true;
}

bool CTamrinApp::promptSaveFileName(std::string& name)
{
    const auto chosen = prompts_->saveFile(toUtf8(loadString(61441)), name, kinds_.filter(136));
    if (!chosen)
        return false;
    name = *chosen;
    return true;
}

void CTamrinApp::onOpenProject()
{
    std::string name = settings_->settings.OpenProjectPath;
    if (!promptOpen(61440, 129, name))
        return;
    // The folder is remembered before the file is opened, so a project that fails to load still
    // leaves the next prompt in the same place.
    copyToField(settings_->settings.OpenProjectPath, folderPart(name));
    openDocumentFile(name);
}

void CTamrinApp::onImportOldProject()
{
    std::string name = settings_->settings.ImportRix1ProjectPath;
    if (!promptOpen(61440, 132, name))
        return;
    copyToField(settings_->settings.ImportRix1ProjectPath, folderPart(name));
    // Goes straight to the loader with kind 132, since the user has already said what the file is;
    // the choice by file name in openDocumentFile is bypassed.
    openProjectFile(name, 132);
}

void CTamrinApp::onOpenMasterFiles()
{
    std::string name = std::string(fieldText(settings_->settings.OpenSectionPath)) + "*.mas;*.doc";
    if (!promptOpen(61440, 136, name))
        return;
    copyToField(settings_->settings.OpenSectionPath, folderPart(name));
    // An outside file is edited through a project of its own, because the editing commands need a
    // slot and a window. That window is hidden once it is set up.
    auto document = std::make_unique<CTamrinPrj>(*store_, *settings_, &userProfile(), *host_);
    if (!document->onNewDocument())
        return;
    // No change marks: the project is the file's for one edit, then closes.
    document->trackChanges = 0;
    ProjectChildWindow* w = showProjectWindow(std::move(document), 129);
    w->hide();
    ProjectAdding adding(*w, *store_, *entryPrompts_);
    (void)adding.adding().openMasterSectionFile(name, "136"); // it reports its own failures
}

void CTamrinApp::onClearRecentFiles()
{
    RecentFiles(userProfile()).clear();
    // Besides stopping rememberRecent, this flag is passed to the rule that enables the Clear
    // command.
    recentCleared_ = true;
    // The menu shows what is stored: a cleared list leaves it at once.
    frame_->setRecentFiles({});
}

void CTamrinApp::onEditUndo(bool redo)
{
    ProjectChildWindow* w = frame_->activeProjectWindow();
    if (!w)
        return;
    const int slot = w->document().slot;
    PFileViewers& model = w->frame().listModel();
    // The list model goes along so that the list follows the change. The returned command id is 0
    // when there was no step to take.
    const CommandId done = redo ? checkpoints_->doRedoLast(slot, &model) : checkpoints_->doUndoLast(slot, &model);
    if (done == 0)
        notifier().show(Severity::Warning, redo ? "SEVERE: Nothing to Redo" : "SEVERE: Nothing to Undo");
}

void CTamrinApp::onFilePrintSetup()
{
    // The program's own printer; the system's default printer is left alone.
    QPrinter printer;
    QPrintDialog dialog(&printer, frame_.get());
    // The options are cleared because just the printer's name is taken from the dialog; page
    // ranges and the like would have no effect here.
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    if (dialog.exec() == QDialog::Accepted)
        printer_->choosePrinter(printer.printerName().toStdString());
}

// ---- command routing ----

bool CTamrinApp::onCommand(int id)
{
    // Looked up once for the whole switch; null when no project window is active. A known command
    // returns true even if it then had nothing to do, and false is left for ids that are not
    // handled here.
    ProjectChildWindow* active = frame_->activeProjectWindow();
    switch (id) {
    case cmdid::FileNew: onFileNew(); return true;
    case cmdid::FileOpen:
    case cmdid::OpenProjectFile: onOpenProject(); return true;
    case cmdid::NewEmptyProject: onNewProject(true); return true;
    case cmdid::EditOutsideFile: onOpenMasterFiles(); return true;
    case cmdid::FileClose:
        // Works on whichever child window is active, so division titles and message windows are
        // closed by it as well as projects.
        if (QMdiSubWindow* w = frame_->mdiArea().activeSubWindow())
            w->close();
        return true;
    case cmdid::FileSave:
        if (active) {
            active->document().onFileSave();
            // The titles are refreshed after the save, since saving can change the name of a new
            // project and its modified state.
            active->updateTitle();
            frame_->refreshTitle();
        }
        return true;
    case cmdid::FileSaveAs:
        if (active) {
            active->document().onFileSaveAs();
            active->updateTitle();
            frame_->refreshTitle();
            // A new project whose save was cancelled still has no path, and an empty entry must
            // not enter the recent list.
            if (!active->document().pathName().empty())
                rememberRecent(active->document().pathName());
        }
        return true;
    case cmdid::FilePrintSetup: onFilePrintSetup(); return true;
    case cmdid::EditUndo: onEditUndo(false); return true;
    case cmdid::EditRedo: onEditUndo(true); return true;
    case cmdid::AppAbout: runTextDialog(100, false, frame_.get()); return true;
    case cmdid::AppExit: frame_->close(); return true;
    case cmdid::HelpTopics:
    case cmdid::Help: help_->show(101, helpLanguage_); return true;
    case cmdid::ImportOldProject: onImportOldProject(); return true;
    case cmdid::ClearRecentFiles: onClearRecentFiles(); return true;
    case cmdid::DivisionTitles: kinds_.find(133)->openNew(); return true;
    case cmdid::ResetSystemPreferences:
        // The settings are reset only when the user accepts the dialog; closing it otherwise
        // changes nothing.
        if (runTextDialog(214, true, frame_.get()))
            settings_->resetSettings();
        return true;
    case cmdid::HelpEnglishContents: help_->show(0, 0); return true;
    case cmdid::HelpFrenchContents: help_->show(0, 1); return true;
    case cmdid::OpenDemoProject: onOpenDemoProject(); return true;
    case cmdid::HeaderWindow:
    case cmdid::NewHeaderWindow:
        // A new header window for the active project window (its view keeps
        // it); while one is open, that one comes to the front.
        if (active && !active->headerLink().isHeaderWindowOpen())
            active->frame().listView().onHeaderWindow();
        else if (active && active->headerLink().window())
            frame_->mdiArea().setActiveSubWindow(active->headerLink().window());
        return true;
    case cmdid::ImportDocuments: onImportDocuments(); return true;
    case cmdid::AddSections: onAddSections(); return true;
    case cmdid::NewSection: onNewSection(); return true;
    case cmdid::ProjectProperties: onProjectProperties(); return true;
    case cmdid::SystemPreferences: onSystemPreferences(); return true;
    default: return false;
    }
}

bool CTamrinApp::onUpdateCommand(int id, QAction& action)
{
    // Decides whether a menu item is usable, mirroring the conditions under which onCommand would
    // do something. True means that the state was set here, false that the id is not known to this
    // method.
    ProjectChildWindow* active = frame_->activeProjectWindow();
    ActiveWindowState state;
    state.hasChild = frame_->mdiArea().activeSubWindow() != nullptr;
    state.hasView = state.hasChild;
    state.isProjectView = active != nullptr;
    int inUse = 0;
    // Slots are numbered from 1 to kSlots inclusive. Every occupied one counts, whether or not it
    // has a window, because the rule for New and Open depends on how many remain.
    for (int s = 1; s <= RixPIO::kSlots; ++s)
        inUse += store_->isSlotInUse(s) ? 1 : 0;
    // Comes before the switch, so that no case below can enable such a command again.
    if (alwaysOff(id)) {
        action.setEnabled(false);
        return true;
    }
    switch (id) {
    case cmdid::FileNew:
    case cmdid::FileOpen:
    case cmdid::NewEmptyProject:
    case cmdid::OpenProjectFile:
    case cmdid::ImportOldProject:
        action.setEnabled(fileNewEnabled(inUse));
        return true;
    case cmdid::FileClose:
        action.setEnabled(state.hasChild);
        return true;
    case cmdid::FileSave:
        action.setEnabled(active && active->document().saveEnabled());
        return true;
    case cmdid::FileSaveAs:
        action.setEnabled(active != nullptr);
        return true;
    case cmdid::EditUndo:
    case cmdid::EditRedo: {
        const bool redo = id == cmdid::EditRedo;
        std::string text;
        bool available = false;
        // Without an active project available stays false and text empty, and the rule below
        // decides on that basis.
        if (active)
            available = redo ? checkpoints_->redoMenuText(active->document().slot, text)
                             : checkpoints_->undoMenuText(active->document().slot, text);
        const auto s = undoItemState(state, true, available, text, redo);
        if (!s) {
            action.setEnabled(false);
            return true;
        }
        action.setEnabled(s->enabled);
        // The rule may leave the label out, and the item then keeps its present text. The label is
        // ANSI and must become UTF-8 before QString::fromStdString reads it.
        if (s->label)
            action.setText(QString::fromStdString(toUtf8(*s->label)));
        return true;
    }
    case cmdid::ClearRecentFiles:
        // The stored list is read again for each update, so the item follows additions made while
        // the program runs.
        action.setEnabled(clearRecentEnabled(recentCleared_, RecentFiles(userProfile()).read().empty()));
        return true;
    case cmdid::AddSections:
        action.setEnabled(addSectionsEnabled(state.hasChild, state.isProjectView));
        return true;
    case cmdid::ImportDocuments:
        action.setEnabled(importDocumentsEnabled(state.isProjectView));
        return true;
    case cmdid::NewSection:
        action.setEnabled(state.isProjectView);
        return true;
    case cmdid::HelpEnglishContents:
        action.setEnabled(helpContentsEnabled(helpContentsEnglish_));
        return true;
    case cmdid::HelpFrenchContents:
        action.setEnabled(helpContentsEnabled(helpContentsFrench_));
        return true;
    case cmdid::HelpTopics:
    case cmdid::Help:
        // A missing page hides its help.
        action.setVisible(help_->has(101, helpLanguage_));
        // Enabled state is taken from the visibility just set, so a hidden item cannot be reached
        // by its shortcut either.
        action.setEnabled(action.isVisible());
        return true;
    case cmdid::FilePrintSetup:
    case cmdid::AppAbout:
    case cmdid::AppExit:
    case cmdid::DivisionTitles:
    case cmdid::ResetSystemPreferences:
    case cmdid::OpenDemoProject:
        action.setEnabled(true);
        return true;
    case cmdid::ProjectProperties:
        action.setEnabled(projectPropertiesEnabled(state) && active != nullptr);
        return true;
    case cmdid::SystemPreferences:
        action.setEnabled(true);
        return true;
    case cmdid::EditOutsideFile: // edit an outside master or Word file
        action.setEnabled(true);
        return true;
    case cmdid::HeaderWindow: // a header window for the active project window
    case cmdid::NewHeaderWindow:
        action.setEnabled(frame_ && frame_->activeProjectWindow() != nullptr);
        return true;
    default:
        return false;
    }
}

} // namespace tamrin
