/*
 * Runs the conversations with the socket editor program, keyed by topic. A topic is registered
 * first, which puts the service and token into the environment the editor inherits; open() then
 * removes the token and sends the command with its settings. Reports come back through the client
 * to advise(), which passes them to the main frame and answers the editor. Beside each
 * conversation the working file's path and last accepted bytes are kept, so that when an editor
 * ends without reporting its close, changed text can be offered to the writer before the session
 * is closed.
 */
#include "shell/bridge/SocketEditorProtocol.h"

#include "editor/protocol/AdviseReader.h"
#include "projectview/editing/EditStrings.h"
#include "projectview/editing/EditorValues.h"
#include "sectiontext/util/ByteCodec.h"
#include "shell/bridge/EdiIntrf.h"
#include "shell/bridge/SaveRefusalText.h"
#include "store/project/EditRequest.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage1252.h"
#include "platform/StringCatalog.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

#include <QPrinterInfo>
#include <QTimer>

#include <cstring>
#include <sys/stat.h>

namespace tamrin {
namespace {

// Reads a fixed-size field that may fill its array without a terminating zero: four bytes holding
// abcd give four characters, while ab followed by zeros gives two.
std::string textOf(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// Flags become booleans and the rest is copied. The wish for a PDF is not carried here; it travels
// as the path in the open settings.
DdeEditRequest ddeRequestOf(const EditRequest& r)
{
    DdeEditRequest d;
    d.separatorPages = r.separatorPages != 0;
    d.floatingFooter = r.floatingFooter != 0;
    d.fromPage = r.fromPage;
    d.toPage = r.toPage;
    d.sendBackPageCount = r.sendBackPageCount != 0;
    d.alignPartNames = r.alignPartNames != 0;
    d.alignArticleTitles = r.alignArticleTitles != 0;
    d.suppressReformat = r.suppressReformat != 0;
    d.suppressRepaginate = r.suppressRepaginate != 0;
    d.pauseSeconds = r.pauseSeconds;
    d.exportName = r.exportName;
    d.seriesCodes = r.seriesCodes;
    return d;
}

} // namespace

SocketEditorProtocol::SocketEditorProtocol(RixPIO& store, const SYSIO& settings, MainFrameLink& frame,
                                           std::string serviceFolder)
    : store_(store), settings_(settings), frame_(frame),
      client_(
          std::move(serviceFolder),
          [this](const std::string& topic, bool closeReported) { editorGone(topic, closeReported); },
          [](const std::string&) {},
          [this](const std::string& topic, const std::string& item, const std::string& data) {
              return advise(topic, item, data);
          })
{
}

SocketEditorProtocol::~SocketEditorProtocol()
{
    // A topic registered but not opened leaves its token in the environment, so it is taken out
    // here too.
    qunsetenv("TAMRIN_EDITOR_TOKEN");
}

EditorConversation* SocketEditorProtocol::conversation(const std::string& topic) const
{
    const auto it = conversations_.find(topic);
    return it == conversations_.end() ? nullptr : it->second.get();
}

void SocketEditorProtocol::registerTopic(const std::string& topic, codenum code)
{
    // A refused topic gets no conversation, and a later open() for it returns kNoConnection.
    if (!client_.registerTopic(topic)) return;
    auto c = std::make_unique<EditorConversation>(client_, code, [this](std::uint16_t c2) { return pageLayout(c2); });
    c->tryIntervalMs = tryIntervalMs;
    conversations_[topic] = std::move(c);
    // The environment belongs to the whole process and holds one token, that of the topic
    // registered last. The editor must therefore be started after this and before open() removes
    // the token.
    qputenv("TAMRIN_EDITOR_SERVICE", QByteArray::fromStdString(client_.service()));
    qputenv("TAMRIN_EDITOR_TOKEN", QByteArray::fromStdString(client_.tokenOf(topic)));
}

void SocketEditorProtocol::unregisterTopic(const std::string& topic)
{
    client_.unregisterTopic(topic);
    if (auto it = conversations_.find(topic); it != conversations_.end()) {
        // Deletion waits for the event loop, because this may be reached from one of the
        // conversation's own callbacks. The map entry goes at once, so the topic is no longer
        // found.
        it->second.release()->deleteLater();
        conversations_.erase(it);
    }
}

DdeOpenSettings SocketEditorProtocol::openSettings(codenum code, const EditRequest* request) const
{
    // The same values the library's record carries, filled the same way.
    auto record = std::make_unique<EdiIFace>();
    initEdiIFace(*record);
    fillEdiIFace(*record, store_, settings_, code, 1, request);
    DdeOpenSettings s;
    s.openWindowsFull = settings_.settings.EditOpenWindowsFull != 0;
    s.fitText = settings_.settings.EditFitTextInWindow != 0;
    s.iconBar = record->showIconBar != 0;
    s.topLine = record->topLine != 0;
    // The record holds the first, third, second and fourth word; the poke all four in order.
    s.marginWords = {record->margins[0], record->margins[2], record->margins[1], record->margins[3]};
    s.projectPath = textOf(record->projectPath, sizeof record->projectPath);
    s.suppressRepaginateSetting = settings_.settings.SuppressRepaginateOnSave != 0;
    s.workingPath = textOf(record->workingPath, sizeof record->workingPath);
    // Left empty unless the request asks for a PDF; open() reads an empty path as leave to choose
    // one itself.
    if (request && request->writePdf) s.pdfPath = textOf(record->pdfPath, sizeof record->pdfPath);
    s.sectionName = textOf(record->sectionName, sizeof record->sectionName);
    return s;
}

// Finds an unused file name in the documents folder for a print without a printer. A section
// number 3.2-A becomes 32-A, tried as 32-A.pdf, then 32-A-1.pdf and so on up to 32-A-999.pdf.
// Empty when there is no folder, the code is not valid or all the names are taken.
std::string SocketEditorProtocol::printedPdfPath(codenum code) const
{
    std::string folder = settings_.folders.documentsFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty() || !store_.isValidCode(code)) return {};
    // The section's number, reduced to characters every file system takes.
    std::string name;
    for (const char c : store_.getSectionNumberText(code))
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_')
            name += c;
    if (name.empty()) name = "section";
    for (int n = 0; n < 1000; ++n) {
        const std::string path = folder + "/" + name + (n ? "-" + std::to_string(n) : std::string()) + ".pdf";
        struct stat st {};
        // lstat rather than stat, so a link whose target is gone counts as a taken name.
        if (::lstat(path.c_str(), &st) != 0) return path;
    }
    return {};
}

// Fills a complete record just to take the page width and header layout from it, so both editor
// kinds get the same page. The layout bytes are decoded by the layout's own reader.
DdePageLayout SocketEditorProtocol::pageLayout(codenum code) const
{
    auto record = std::make_unique<EdiIFace>();
    initEdiIFace(*record);
    fillEdiIFace(*record, store_, settings_, code, 1, nullptr);
    DdePageLayout p;
    p.pageWidth = record->pageWidth;
    ByteReader in(std::span<const std::uint8_t>(record->headerLayout, sizeof record->headerLayout));
    p.layout.read(in);
    return p;
}

int SocketEditorProtocol::open(const std::string& topic, const std::string&, std::string_view command,
                               const EditRequest* request)
{
    // The editor program has been started with the session's token by now.
    qunsetenv("TAMRIN_EDITOR_TOKEN");
    EditorConversation* c = conversation(topic);
    if (!c) return kNoConnection;
    const codenum code = codenumOfTopic(topic).value_or(kNoSection);
    std::optional<DdeEditRequest> ddeRequest;
    if (request) ddeRequest = ddeRequestOf(*request);
    DdeOpenSettings settings = openSettings(code, request);
    const bool print = command.starts_with("/PRINTDOCUMENT");
    // With no printer installed the print is redirected to a file. A path the request brought is
    // kept, and if no name can be found the path stays empty.
    if (print && settings.pdfPath.empty() && QPrinterInfo::availablePrinters().isEmpty())
        settings.pdfPath = printedPdfPath(code);
    // The file is read before the opening command goes out, so the remembered bytes are those from
    // before the editor's changes.
    handedOut_[topic].path = settings.workingPath;
    rememberWorkingFile(topic);
    // A session of one command (a print, a batch function) lives until its
    // editor ends; one whose command failed ends at once.
    const bool oneCommand = command != "/FILEOPEN" && command != "/NOCOMMAND";
    c->openOverDde(std::string(command), settings, ddeRequest, [this, topic, code, oneCommand](int rc) {
        // The topic's conversation is dropped, so later calls for it do nothing or report that
        // there is none.
        if (rc == kDdeNoConnection) {
            conversations_.erase(topic);
            statusSink().showText(editString(editstr::EditorUnreachable));
        }
        // Posted to the event loop so the session is not closed from inside the conversation's
        // callback. With this object as context, the call is cancelled if it is destroyed first.
        if (rc != kDdeOk && oneCommand)
            QTimer::singleShot(0, this, [this, code] { frame_.editorClosed(code); });
    });
    // Only the literal is converted, for its accented letters; the path is appended as it stands.
    // A PDF the request asked for itself gets this message too.
    if (print && !settings.pdfPath.empty())
        statusSink().showText(utf8ToAnsi(interfaceLanguage() == French
                                             ? "Aucune imprimante : la section est imprimée dans "
                                             : "No printer: the section is printed to ") +
                              settings.pdfPath);
    // Means the opening was begun; its outcome reaches the callback above.
    return 0;
}

void SocketEditorProtocol::close(const std::string& topic)
{
    if (EditorConversation* c = conversation(topic)) c->closeDde([](int) {});
}

void SocketEditorProtocol::requestShutdown(const std::string& topic, std::function<void(bool)> answered)
{
    EditorConversation* c = conversation(topic);
    // Answered at once, before this returns; with a conversation the answer comes from its
    // callback.
    if (!c) {
        answered(false);
        return;
    }
    c->requestShutdown([answered](int rc) { answered(rc == kDdeOk); });
}

void SocketEditorProtocol::letGo(const std::string& topic)
{
    // The remembered file goes first, so an end of the editor reported from here on finds nothing
    // to compare and asks no question.
    handedOut_.erase(topic);
    unregisterTopic(topic);
}

void SocketEditorProtocol::execute(const std::string& topic, std::string_view command)
{
    // Without a connection the command is dropped, not queued.
    if (!client_.isConnected(topic)) return;
    client_.execute(topic, std::string(command), false, [](bool) {});
}

void SocketEditorProtocol::pokeMove(const std::string& topic, int left, int top)
{
    if (EditorConversation* c = conversation(topic)) c->moveEditorWindow(left, top);
}

void SocketEditorProtocol::pokeResize(const std::string& topic, int width, int height, std::string_view state)
{
    if (EditorConversation* c = conversation(topic)) c->resizeEditorWindow(std::string(state), width, height);
}

// Takes the file's present bytes as the base for a later comparison. The entry is removed when
// there is no path or the read, limited to 64 MiB (64 shifted left by 20), fails; editorGone then
// asks nothing.
void SocketEditorProtocol::rememberWorkingFile(const std::string& topic)
{
    auto it = handedOut_.find(topic);
    if (it == handedOut_.end()) return;
    if (it->second.path.empty() || readWholeFile(it->second.path, it->second.bytes, std::size_t{64} << 20) != 0)
        handedOut_.erase(it);
}

void SocketEditorProtocol::editorGone(const std::string& topic, bool closeReported)
{
    const std::optional<std::uint16_t> code = codenumOfTopic(topic);
    if (!code) return;
    if (auto it = handedOut_.find(topic); it != handedOut_.end()) {
        // Copied and erased before the question, so a second call for this topic cannot ask again.
        const HandedOut last = it->second;
        handedOut_.erase(it);
        std::string now;
        // An unreadable file counts as unchanged, since there would be no text to keep.
        const bool changed = readWholeFile(last.path, now, std::size_t{64} << 20) == 0 && now != last.bytes;
        if (!closeReported && changed &&
            notifier().show(Severity::Question,
                            "The section editor ended without reporting a save, but its working file " + last.path +
                                " was changed. Keep the changed text as a new version of the section?",
                            Buttons::YesNo) == Answer::Yes)
            (void)frame_.editorAdvise(*code, AdviseCode::SaveAndClose, packEditorValues(0, 0, 0), false); // told there
    }
    frame_.editorClosed(*code);
}

// Answers the editor's report: true when it was taken, else false with a reason for the writer.
// Unreadable reports and code 0 are refused before the frame sees them.
TDDEClient::AdviseAnswer SocketEditorProtocol::advise(const std::string& topic, const std::string& item,
                                                     const std::string& data)
{
    const std::optional<AdviseReport> r = readAdvise(topic, item, data);
    if (!r || r->code == 0) return {false, "the program does not know the report " + item};
    const StoreError rc = frame_.editorAdvise(r->codenum, static_cast<AdviseCode>(r->code),
                                              packEditorValues(r->value, r->count, r->extra), r->code == 6);
    // A refusal returns before the base is renewed, so the refused text still differs from it and
    // can be offered if the editor then ends without reporting its close.
    if (rc != err::Ok) return {false, saveRefusalText(rc)};
    // What the program took back is the new base for a later loss.
    if (r->code == 1 || r->code == 2 || r->code == 4) rememberWorkingFile(topic);
    // Each print-complete report releases the next document of a series.
    if (r->code == 6)
        if (EditorConversation* c = conversation(topic)) c->releaseNextSeriesDocument([](int) {});
    return true;
}

} // namespace tamrin
