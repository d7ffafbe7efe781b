#pragma once
// The protocol half of one editing session with the editor program: connects
// with its tries, sends the open sequence (project and file settings, page
// layout, advise links, the command, a print pause, a print series), keeps the
// editor's window in step and closes. Every step waits for the editor's answer
// on the event loop; a refused or unanswered step ends the open with -21.
#include "editor/protocol/TDDEClient.h"
#include "sectiontext/headers/HdrLayout.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tamrin {

// What the open sends from the project and the section.
struct DdeOpenSettings {
    bool openWindowsFull = false; // EditOpenWindowsFull
    bool fitText = false;         // EditFitTextInWindow
    bool iconBar = true;          // EditShowIconBar
    bool topLine = false;         // project property flag bit 2 set and valued
    std::array<int, 4> marginWords{};
    std::string projectPath;
    bool suppressRepaginateSetting = false; // SuppressRepaginateOnSave
    std::string workingPath;      // the open working file (or the store's second path)
    std::string pdfPath;          // set only when a PDF is asked and there is a working file
    std::string sectionName;
};

struct DdePageLayout {
    int pageWidth = 660;
    HdrLayout layout = HdrLayout::makeDefault();
};

// The fields of the session's edit request that the protocol sends.
struct DdeEditRequest {
    bool separatorPages = false, floatingFooter = false;
    int fromPage = 0, toPage = 0;
    bool sendBackPageCount = false, alignPartNames = false, alignArticleTitles = false;
    bool suppressReformat = false, suppressRepaginate = false;
    int pauseSeconds = 0;
    std::string exportName;
    std::vector<std::uint16_t> seriesCodes;
};

// Results as the program numbers them.
inline constexpr int kDdeOk = 0, kDdeNoConnection = -11, kDdeNotConnected = -13, kDdeFailed = -21;

class EditorConversation : public QObject {
    Q_OBJECT
public:
    using Result = std::function<void(int)>;

    EditorConversation(TDDEClient& client, std::uint16_t codenum,
                       std::function<DdePageLayout(std::uint16_t)> pageLayoutOf, QObject* parent = nullptr);

    const std::string& topic() const { return topic_; }
    bool connected() const { return connected_; }
    bool suppressReformat() const { return suppressReformat_; }
    bool sendBackPageCount() const { return sendBackPageCount_; }

    void ddeInit(Result done);
    void openOverDde(const std::string& commandWord, const DdeOpenSettings& settings,
                     const std::optional<DdeEditRequest>& request, Result done);
    void releasePrintDocument(int n, Result done);
    // After the editor's print-complete report: the next document of the
    // series, once; nothing when the series is done.
    void releaseNextSeriesDocument(Result done);
    int moveEditorWindow(int left, int top);
    int resizeEditorWindow(const std::string& kind, int width, int height);
    int activateEditorWindow(bool active);
    // Asks the editor to end the edit, its report links left open so that
    // the writer's Save or Discard still reaches the program: done(0) once
    // the editor has answered, -13 when not connected, -21 when it refused.
    void requestShutdown(Result done);
    void closeDde(Result done);
    int shutdownDde();

    // The texts the open sends, as pure functions of their inputs.
    static std::vector<std::pair<std::string, std::string>> projectSettingsPokes(const DdeOpenSettings& s,
                                                                                 bool suppressRepaginate);
    static std::vector<std::pair<std::string, std::string>> fileSettingsPokes(const DdeOpenSettings& s);
    static std::vector<std::pair<std::string, std::string>> pageLayoutPokes(const DdePageLayout& layout);
    static std::string commandText(const std::string& word, const std::optional<DdeEditRequest>& request);
    std::string releaseText(int n) const;

    static const std::array<const char*, 5> kAdviseItems;

    // The tries of the connection (120, 250 ms apart).
    int connectTries = 120;
    int tryIntervalMs = 250;
    int seriesIndex = 0;

private:
    struct Step {
        enum Kind { Poke, Exec, AdviseStart, AdviseStop, Pause } kind;
        std::string item, text;
        int ms = 0;
    };
    void run(std::vector<Step> steps, std::size_t at, Result done);
    void tryConnect(int triesLeft, Result done);
    void appendPageLayout(std::vector<Step>& steps, std::uint16_t code) const;

    TDDEClient& client_;
    std::uint16_t codenum_;
    std::string topic_;
    std::function<DdePageLayout(std::uint16_t)> pageLayoutOf_;
    bool connected_ = false;
    bool suppressReformat_ = false;
    bool sendBackPageCount_ = false;
    std::optional<DdeEditRequest> request_;
};

} // namespace tamrin
