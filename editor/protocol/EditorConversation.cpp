/*
 * Drives one session as lists of steps handed to a TDDEClient. openOverDde connects through
 * ddeInit and tryConnect, turns settings and request into pokes, advise starts and commands, and
 * gives the list to run, which sends a step once the one before it has succeeded. The topic has to
 * be registered with the client before ddeInit, and shutdownDde gives it up, so a new open needs a
 * new registration.
 */
#include "editor/protocol/EditorConversation.h"

#include <QTimer>

#include <cstdio>

namespace tamrin {

const std::array<const char*, 5> EditorConversation::kAdviseItems = {"/DOSAVE", "/DOSAVEEXIT", "/DODISCARD",
                                                                     "/READYTOPRINT", "/GETPRINTEDPAGECNT"};

EditorConversation::EditorConversation(TDDEClient& client, std::uint16_t codenum,
                                       std::function<DdePageLayout(std::uint16_t)> pageLayoutOf, QObject* parent)
    : QObject(parent), client_(client), codenum_(codenum), pageLayoutOf_(std::move(pageLayoutOf))
{
    // Eight hex digits and the closing zero: codenum 300 becomes "0000012C", the form
    // codenumOfTopic reads back.
    char topic[9];
    std::snprintf(topic, sizeof topic, "%8.8X", static_cast<unsigned>(codenum));
    topic_ = topic;
}

void EditorConversation::ddeInit(Result done)
{
    // The first try comes one interval after the call, so done is not called from inside ddeInit.
    connected_ = false;
    QTimer::singleShot(tryIntervalMs, this, [this, done] { tryConnect(connectTries, done); });
}

void EditorConversation::tryConnect(int triesLeft, Result done)
{
    // The default 120 tries take at least 30 seconds of intervals. An empty token means the client
    // has no entry for the topic, for instance because it was dropped between two tries, and ends
    // the tries early. Either way the topic is unregistered before done runs.
    if (triesLeft <= 0 || client_.tokenOf(topic_).empty()) {
        client_.unregisterTopic(topic_);
        done(kDdeNoConnection);
        return;
    }
    client_.connectTopic(topic_, [this, triesLeft, done](bool ok) {
        if (ok) {
            connected_ = true;
            done(kDdeOk);
            return;
        }
        QTimer::singleShot(tryIntervalMs, this, [this, triesLeft, done] { tryConnect(triesLeft - 1, done); });
    });
}

std::vector<std::pair<std::string, std::string>> EditorConversation::projectSettingsPokes(const DdeOpenSettings& s,
                                                                                        bool suppressRepaginate)
{
    std::string flags;
    if (s.openWindowsFull) flags += "[OPENWINDOWSFULL]";
    if (s.fitText) flags += "[FITTEXT]";
    if (s.iconBar) flags += "[ICONBAR]";
    const std::array<int, 4>& m = s.marginWords;
    std::vector<std::pair<std::string, std::string>> pokes = {
        {"/RESETEDITDDE", ""},
        {"/SETSYSTEMFLAGS", flags},
        {"/SETPROJECTFLAGS", s.topLine ? "[TOPLINE]" : ""},
        {"/SETPRINTMARGINS", std::to_string(m[0]) + " " + std::to_string(m[1]) + " " + std::to_string(m[2]) + " " +
                                 std::to_string(m[3])},
        {"/SETPROJNAME", s.projectPath},
        {"/SETFILENAME", s.projectPath},
    };
    if (suppressRepaginate || s.suppressRepaginateSetting) pokes.emplace_back("/SUPPRESSREPAGINATE", "");
    return pokes;
}

std::vector<std::pair<std::string, std::string>> EditorConversation::fileSettingsPokes(const DdeOpenSettings& s)
{
    std::vector<std::pair<std::string, std::string>> pokes = {{"/SETFILESPEC", s.workingPath}};
    // projectSettingsPokes has already named the project path under /SETFILENAME, so in the open
    // these pokes have to follow those for the PDF path to be the last name sent.
    if (!s.pdfPath.empty() && !s.workingPath.empty()) pokes.emplace_back("/SETFILENAME", s.pdfPath);
    pokes.emplace_back("/SETSECTIONNAME", s.sectionName);
    return pokes;
}

std::vector<std::pair<std::string, std::string>> EditorConversation::pageLayoutPokes(const DdePageLayout& p)
{
    std::string layout;
    for (int n = 1; n <= 5; ++n) {
        const HdrLayoutItem& item = p.layout.item(n);
        char group[32];
        // Zero-padded fields: rows 1 to 2 and columns 3 to 40 give "01 02 003 040", and items 2 to
        // 5 get a space in front.
        std::snprintf(group, sizeof group, "%s%2.2d %2.2d %3.3d %3.3d", n > 1 ? " " : "", item.firstRow, item.lastRow,
                      item.firstColumn, item.lastColumn);
        layout += group;
    }
    auto yesNo = [](bool b) { return std::string(b ? "Y" : "N"); };
    auto just = [&](int n) {
        // A stored 2 goes out as 3, and a 3 or a value outside the range goes out as 2; 0 and 1
        // pass unchanged.
        switch (p.layout.item(n).justification) {
        case 0: return std::string("0");
        case 1: return std::string("1");
        case 2: return std::string("3");
        default: return std::string("2");
        }
    };
    // The header lines come from two separate bits: a lineStyle of 2 gives "Y N", 4 gives "N Y"
    // and 6 gives "Y Y". The justifications go out with item 2 before item 1, unlike the layout
    // groups, which run from 1 to 5.
    return {
        {"/SETPAGEWIDTH", std::to_string(p.pageWidth)},
        {"/SETHEADERMAINLAYOUT", layout},
        {"/SETHEADERLINES", yesNo(p.layout.lineStyle & 0x02) + " " + yesNo(p.layout.lineStyle & 0x04)},
        {"/SETHEADERJUST", just(2) + " " + just(1) + " " + just(3) + " " + just(4) + " " + just(5)},
    };
}

std::string EditorConversation::commandText(const std::string& word, const std::optional<DdeEditRequest>& r)
{
    auto yesNo = [](bool b) { return std::string(b ? "Y" : "N"); };
    std::string text;
    if (word == "/NOCOMMAND") {
        text = "/FILEOPEN";
    } else if (word == "/PRINTDOCUMENT" || word == "/PRINTDOCUMENTSERIES") {
        // Without a request this gives "/PRINTDOCUMENT N N 0 0"; with separator pages and pages 2
        // to 5 it gives "/PRINTDOCUMENT Y N 2 5".
        text = word + " " + yesNo(r && r->separatorPages) + " " + yesNo(r && r->floatingFooter) + " " +
               std::to_string(r ? r->fromPage : 0) + " " + std::to_string(r ? r->toPage : 0);
        if (r && r->sendBackPageCount) text += " [SENDBACKPAGECNT]";
        if (r && r->alignPartNames) text += " [ALIGNCSCPARTNAME]";
        if (r && r->alignArticleTitles) text += " [ALIGNCSCARTICLETITLE]";
    } else if (word == "/EXPORTWP6") {
        text = word + " " + (r ? r->exportName : std::string());
    } else {
        text = word;
    }
    if (r) {
        if (r->suppressReformat) text += " [SUPPRESSREFORMAT]";
        if (text == "/FILEOPEN") {
            if (r->alignPartNames) text += " [ALIGNCSCPARTNAME]";
            if (r->alignArticleTitles) text += " [ALIGNCSCARTICLETITLE]";
        }
    }
    return text;
}

std::string EditorConversation::releaseText(int n) const
{
    // 0 or less asks for the stop line; 2 gives "/PRINTRELEASEDOCUMENT 2" plus the flags kept from
    // the open.
    if (n <= 0) return "/STOPPRINTER";
    std::string text = "/PRINTRELEASEDOCUMENT " + std::to_string(n);
    if (suppressReformat_) text += " [SUPPRESSREFORMAT]";
    if (sendBackPageCount_) text += " [SENDBACKPAGECNT]";
    return text;
}

void EditorConversation::appendPageLayout(std::vector<Step>& steps, std::uint16_t code) const
{
    for (auto& [item, text] : pageLayoutPokes(pageLayoutOf_(code)))
        steps.push_back({Step::Poke, item, text});
}

void EditorConversation::openOverDde(const std::string& commandWord, const DdeOpenSettings& settings,
                                     const std::optional<DdeEditRequest>& request, Result done)
{
    ddeInit([this, commandWord, settings, request, done](int rc) {
        if (rc != kDdeOk) {
            done(rc);
            return;
        }
        request_ = request;
        std::vector<Step> steps;
        for (auto& [item, text] : projectSettingsPokes(settings, request && request->suppressRepaginate))
            steps.push_back({Step::Poke, item, text});
        for (auto& [item, text] : fileSettingsPokes(settings))
            steps.push_back({Step::Poke, item, text});
        appendPageLayout(steps, codenum_);
        // The report links are asked for before the command, so they are in place when the editor
        // starts on it.
        for (const char* item : kAdviseItems)
            steps.push_back({Step::AdviseStart, item, ""});
        const std::string command = commandText(commandWord, request);
        // These have to be set before the series loop below, because releaseText reads them for
        // its release lines.
        if (request) {
            suppressReformat_ = request->suppressReformat;
            sendBackPageCount_ = request->sendBackPageCount;
        }
        steps.push_back({Step::Exec, "", command});
        if (command.starts_with("/PRINTDOCUMENT") && request && request->pauseSeconds > 0)
            steps.push_back({Step::Pause, "", "", request->pauseSeconds * 1000});
        // A document's layout goes before its release: codes {5, 9} give layout 5, release 1,
        // layout 9, release 2, then /STOPPRINTER. Numbers start at 1 because releaseText takes 0
        // as the stop.
        if (commandWord == "/PRINTDOCUMENTSERIES" && request) {
            for (std::size_t n = 1; n <= request->seriesCodes.size(); ++n) {
                appendPageLayout(steps, request->seriesCodes[n - 1]);
                steps.push_back({Step::Exec, "", releaseText(static_cast<int>(n))});
            }
            steps.push_back({Step::Exec, "", releaseText(0)});
        }
        run(std::move(steps), 0, done);
    });
}

// Walks the list by handing itself on: next owns the steps and calls run with at + 1 on success. A
// failed step reports kDdeFailed and the remaining steps are not sent; an empty list succeeds at
// once.
void EditorConversation::run(std::vector<Step> steps, std::size_t at, Result done)
{
    if (at == steps.size()) {
        done(kDdeOk);
        return;
    }
    // A copy, since the vector is moved into next below and the switch still reads the step
    // afterwards.
    const Step step = steps[at];
    auto next = [this, steps = std::move(steps), at, done](bool ok) mutable {
        if (!ok) {
            done(kDdeFailed);
            return;
        }
        run(std::move(steps), at + 1, done);
    };
    switch (step.kind) {
    case Step::Poke: client_.poke(topic_, step.item, step.text, std::move(next)); break;
    case Step::Exec: client_.execute(topic_, step.text, false, std::move(next)); break;
    case Step::AdviseStart: client_.adviseStart(topic_, step.item, true, std::move(next)); break;
    case Step::AdviseStop: client_.adviseStop(topic_, step.item, std::move(next)); break;
    case Step::Pause:
        QTimer::singleShot(step.ms, this, [next = std::move(next)]() mutable { next(true); });
        break;
    }
}

// Without a connection the client refuses the line, so the result is kDdeFailed, not
// kDdeNotConnected.
void EditorConversation::releasePrintDocument(int n, Result done)
{
    run({{Step::Exec, "", releaseText(n)}}, 0, done);
}

void EditorConversation::releaseNextSeriesDocument(Result done)
{
    // The series read past its end would release codes that are not there.
    if (!request_ || seriesIndex >= static_cast<int>(request_->seriesCodes.size())) {
        done(kDdeOk);
        return;
    }
    std::vector<Step> steps;
    appendPageLayout(steps, request_->seriesCodes[static_cast<std::size_t>(seriesIndex)]);
    // Moved on before the answer arrives, so a refused release is not sent again by the next call.
    // It also turns the list index into the document number: index 0 is released as 1.
    ++seriesIndex;
    steps.push_back({Step::Exec, "", releaseText(seriesIndex)});
    run(std::move(steps), 0, done);
}

// kDdeOk says that the poke was handed to the client; the editor's answer goes to an empty
// callback and is not reported.
int EditorConversation::moveEditorWindow(int left, int top)
{
    if (!connected_) return kDdeNotConnected;
    client_.poke(topic_, "/RETMOVEWINDOW", std::to_string(left) + " " + std::to_string(top), [](bool) {});
    return kDdeOk;
}

int EditorConversation::resizeEditorWindow(const std::string& kind, int width, int height)
{
    if (!connected_) return kDdeNotConnected;
    client_.poke(topic_, "/RETRESIZEWINDOW", kind + " " + std::to_string(width) + " " + std::to_string(height),
                 [](bool) {});
    return kDdeOk;
}

int EditorConversation::activateEditorWindow(bool active)
{
    if (!connected_) return kDdeNotConnected;
    client_.execute(topic_, active ? "/RETACTIVEWINDOW" : "/RETINACTIVEWINDOW", false, [](bool) {});
    return kDdeOk;
}

// connected_ and the topic stay as they are, so ending the session on this side is left to
// closeDde or shutdownDde.
void EditorConversation::requestShutdown(Result done)
{
    if (!connected_) {
        done(kDdeNotConnected);
        return;
    }
    run({{Step::Exec, "", "/CMDSHUTDOWN"}}, 0, done);
}

void EditorConversation::closeDde(Result done)
{
    std::vector<Step> steps;
    for (const char* item : kAdviseItems)
        steps.push_back({Step::AdviseStop, item, ""});
    // When a link cannot be stopped, shutdownDde is not reached: the caller gets kDdeFailed and
    // this code leaves the topic registered.
    run(std::move(steps), 0, [this, done](int rc) {
        if (rc != kDdeOk) {
            done(rc);
            return;
        }
        done(shutdownDde());
    });
}

int EditorConversation::shutdownDde()
{
    // Sent as asynchronous, so nothing here waits for the editor's answer; dropTopic then discards
    // the pending entry.
    if (connected_) client_.execute(topic_, "/CMDSHUTDOWN", true, [](bool) {});
    // The shut-down line is written before the conversation is dropped.
    client_.dropTopic(topic_);
    connected_ = false;
    return kDdeOk;
}

} // namespace tamrin
