#include "shell/bridge/CTamrinView.h"

#include "platform/Process.h"
#include "platform/Services.h"
#include "projectview/editing/EditStrings.h"
#include "sectiontext/util/FileUtils.h"
#include "shell/bridge/CChildFrame.h"
#include "shell/bridge/CTamrinDoc.h"
#include "shell/bridge/EditorBridgeLinks.h"
#include "store/project/EditRequest.h"
#include "store/project/RixPIO.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace tamrin {

namespace {

constexpr std::array<std::string_view, kRunModeCount> kCommands{
    "/FILEOPEN",  "/GLOBREPL",  "/STDSCHECK",  "/SPELLCHECK", "/PRINTDOCUMENT", "/PRINTDOCUMENTSERIES",
    "/DROPSPECS", "/DROPOPTIONS", "/REFORMAT", "/RENUMBER",   "/SEPARATE_Y",    "/SEPARATE_N",
    "/UNSEPARATE", "/NOCOMMAND", "",           "/EXPORTWP6"};

void shellError(const std::string& reason)
{
    notifier().show(Severity::Warning, "Error: " + reason, Buttons::Ok, "Quillon Professional");
}

} // namespace

std::string_view runModeCommand(RunMode mode)
{
    const int n = static_cast<int>(mode);
    return n >= 0 && n < kRunModeCount ? kCommands[static_cast<std::size_t>(n)] : std::string_view();
}

CTamrinView::CTamrinView(CTamrinDoc& document, CChildFrame& frame, EditorHostServices services, QObject* parent)
    : QObject(parent), EDIIntrf(services.frame), document_(document), frame_(frame), services_(std::move(services))
{
    connect(&document_, &CTamrinDoc::updateRequested, this, &CTamrinView::onUpdate);
}

CTamrinView::~CTamrinView() = default;

bool CTamrinView::programKind() const
{
    // The library edits in run mode EDITOR only; every other run goes to the
    // editor program, which is started and reached as for the program kind.
    return document_.editorKind == EditorKind::Program ||
           (document_.editorKind == EditorKind::Library && document_.runMode != RunMode::Editor);
}

void CTamrinView::onInitialUpdate()
{
    frame_.recordPosition(nullptr);
    const EditorKind kind = document_.editorKind;
    const codenum code = document_.code;
    if (kind == EditorKind::Library && document_.runMode == RunMode::Editor) {
        createRecord(code, document_.dataPath);
    } else {
        mixinCode = code;
        mixinDataPath = document_.dataPath;
        char topicText[16];
        std::snprintf(topicText, sizeof topicText, "%8.8X", static_cast<unsigned>(code));
        topic = topicText;
        if (services_.protocol && (kind == EditorKind::Program || kind == EditorKind::Library)) {
            services_.protocol->registerTopic(topic, code);
            topicRegistered_ = true;
        }
    }
    if (!isNoSection(code) && services_.store.isValidCode(code))
        if (const EditRequest* request = services_.store.editRequest(code))
            editRequest = std::make_unique<EditRequest>(*request);

    switch (kind) {
    case EditorKind::Program:
    case EditorKind::Library:
        if (!programKind()) {
            openInLibrary(services_.store, services_.settings, EDI_COMMAND_OPEN, editRequest.get());
            break;
        }
        if (document_.runMode != RunMode::ExecFile && document_.runMode != RunMode::PrintOle)
            startEditorProgram();
        if (document_.runMode != RunMode::PrintOle)
            openOverProtocol();
        break;
    case EditorKind::WordProcessor:
        if (services_.startWordProcessor)
            services_.startWordProcessor(document_);
        break;
    case EditorKind::PrintApp:
        if (!services_.printer) {
            shellError("no application prints this file.");
        } else if (const std::string why = services_.printer->print(document_.dataPath); !why.empty()) {
            shellError(why);
        }
        break;
    default:
        break;
    }
}

void CTamrinView::startEditorProgram()
{
    // By absolute path, with the index file as its one argument; never through
    // a file association or a shell.
    const std::string program = services_.programFolder + "/rixedit";
    const ProcessOutcome outcome = runProcess(program, {document_.indexPath}, false);
    if (outcome.state == ProcessOutcome::State::NotStarted)
        shellError("the section editor '" + program + "' could not be started (" + std::strerror(outcome.error) + ").");
}

void CTamrinView::openOverProtocol()
{
    const RunMode mode = document_.runMode;
    const bool takesRequest =
        mode == RunMode::Editor || mode == RunMode::Print || mode == RunMode::PrintAll || mode == RunMode::ExportWp;
    const int rc = services_.protocol ? services_.protocol->open(topic, document_.dataPath, runModeCommand(mode),
                                                                 takesRequest ? editRequest.get() : nullptr)
                                      : EditorProtocol::kNoConnection;
    if (rc == EditorProtocol::kNoConnection)
        statusSink().showText(editString(editstr::EditorUnreachable));
    else
        connected = true;
}

void CTamrinView::destroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    dropSeriesFile();
    const EditorKind kind = document_.editorKind;
    const bool editorKind = kind == EditorKind::Program || kind == EditorKind::Library;
    services_.frame.forgetSession(document_.code);
    if (programKind() && services_.protocol && connected)
        services_.protocol->close(topic);
    deleteRecord();
    if (topicRegistered_ && services_.protocol)
        services_.protocol->unregisterTopic(topic);
    topicRegistered_ = false;
    connected = false;
    suppressReformat = false;
    sendBackPageCount = false;
    if (!editorKind)
        return;
    // The editor is gone: its working file is the store's to keep or drop.
    document_.holdsWorkingFile = false;
    services_.frame.sessionEnded(document_.saved ? static_cast<int>(AdviseCode::SaveAndClose)
                                                 : static_cast<int>(AdviseCode::DiscardAndCloseIfOpen),
                                 document_.latestCodenum);
}

bool CTamrinView::askEditorToClose(std::function<void()> unanswered)
{
    if (destroyed_)
        return false;
    if (!programKind())
        return (document_.editorKind == EditorKind::Library) && closeInLibrary();
    if (!services_.protocol || !connected)
        return false;
    services_.protocol->requestShutdown(topic, [unanswered](bool answered) {
        if (!answered && unanswered)
            unanswered();
    });
    return true;
}

void CTamrinView::letGo()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    dropSeriesFile();
    services_.frame.forgetSession(document_.code);
    if (topicRegistered_ && services_.protocol)
        services_.protocol->letGo(topic);
    topicRegistered_ = false;
    deleteRecord();
    connected = false;
    document_.holdsWorkingFile = false;
}

void CTamrinView::dropSeriesFile()
{
    // The print-all file was written for this session alone.
    if (document_.runMode != RunMode::PrintAll || !editRequest || editRequest->seriesPath.empty())
        return;
    removeFile(editRequest->seriesPath);
    editRequest->seriesPath.clear();
}

bool CTamrinView::oneCommand() const
{
    const RunMode mode = document_.runMode;
    return mode != RunMode::Editor && mode != RunMode::ExecFile;
}

void CTamrinView::onUpdate() { frame_.recordPosition(this); }

void CTamrinView::onActivateFrame()
{
    if (document_.editorKind != EditorKind::Program || windowSynced)
        return;
    windowSynced = true;
    if (document_.runMode != RunMode::Editor)
        return;
    pokeResize(frame_.right - frame_.left, frame_.bottom - frame_.top, "NORM");
    pokeMove(frame_.left + 4, frame_.top + 23);
}

void CTamrinView::onFocus(bool gained)
{
    if (document_.editorKind != EditorKind::Program)
        return;
    log().write(gained ? "ACTIVE Editor" : "INACTIVE Editor");
    if (!services_.protocol)
        return;
    if (!gained)
        services_.protocol->execute(topic, "/RETINACTIVEWINDOW");
    else if (document_.runMode == RunMode::Editor)
        services_.protocol->execute(topic, "/RETACTIVEWINDOW");
}

void CTamrinView::pokeMove(int left, int top)
{
    if (services_.protocol && programKind())
        services_.protocol->pokeMove(topic, left, top);
    log().write("MoveEditorWindow: left=" + std::to_string(left) + " top=" + std::to_string(top));
}

void CTamrinView::pokeResize(int cx, int cy, std::string_view state)
{
    if (services_.protocol && programKind())
        services_.protocol->pokeResize(topic, cx, cy, state);
    log().write("ReSizeEditorWindow: cx=" + std::to_string(cx) + " cy=" + std::to_string(cy));
}

} // namespace tamrin
