#pragma once
// The editor program's side of the protocol: serves the socket of one
// session, takes the program's settings, opens the working file in an editor
// window, prints a section or a print series, and sends its saves, discards
// and print reports as advise data, each one after the last was answered.
// Batch functions of the old editor are not offered: they are refused.
#include "editor/window/EditorSettings.h"
#include "editor/window/EditorWindow.h"
#include "platform/MessageServer.h"

#include <QObject>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QTimer;

namespace tamrin {

class EditorService : public QObject, public EditorReportSink {
    Q_OBJECT
public:
    EditorService(std::uint16_t codenum, bool french, std::string token, QObject* parent = nullptr);
    ~EditorService() override;

    // Listens; the session ends by itself when no host has greeted within
    // hostTimeoutMs (set before).
    bool listen(const std::string& serviceFolder, std::string& error);
    int hostTimeoutMs = 60000;
    MessageServer& server() { return server_; }
    EditorWindow* window() const { return window_.get(); }
    const std::string& printedTo() const { return printedTo_; }

    // Answers the save question of a window this service opens (tests).
    std::function<EditorWindow::Choice(bool)> askSaveChanges;
    // The program may be showing the writer a message about the save.
    int adviseTimeoutMs = 30000;

    void advise(int code, int count, int value, int extra) override;
    void closed() override;

signals:
    // The session is over; the program may end.
    void finished();

private:
    void handle(const MessageFields& fields);
    bool poke(const std::string& item, const std::string& value);
    bool execute(const std::string& command);
    bool openWindow();
    bool printSection(std::string_view bytes, int position, int fromPage, int toPage, const std::string& pdfPath);
    bool startSeries();
    bool releaseDocument(int n);
    std::string pdfPathFor(int document) const;
    void queueAdvise(const char* item, int count, int value, int extra);
    void sendNextAdvise();
    void adviseAnswered(const std::string& id, bool taken, const std::string& reason);
    void answerSave(const std::string& item, bool taken, const std::string& reason);
    void endWhenIdle();
    void finish();

    std::uint16_t codenum_;
    MessageServer server_;
    EditorSettings settings_;
    std::string fileSpec_, fileName_;
    bool openFull_ = false, iconBar_ = false;
    std::set<std::string> links_;
    std::unique_ptr<EditorWindow> window_;

    // The print command's options, for the series documents after it.
    int fromPage_ = 0, toPage_ = 0;
    bool sendBackPageCount_ = false;
    std::string seriesFile_;
    std::vector<std::string_view> documents_;
    std::vector<bool> printed_;
    std::string printedTo_;

    std::deque<std::pair<std::string, std::string>> advises_;
    std::string adviseInFlight_;
    std::string adviseItemInFlight_;
    int nextAdviseId_ = 1;
    QTimer* adviseTimer_;
    bool ending_ = false;
    bool finished_ = false;
};

} // namespace tamrin
