#pragma once
// Shared by the editor's tests: the application object, a recording report
// sink and section texts shaped like the store's working files.
#include "editor/window/EditorWindow.h"

#include <QApplication>

#include <string>
#include <vector>

namespace tamrin::testing {

using namespace std::string_literals;

inline QApplication& editorApp()
{
    // Never destroyed: windows of several tests share it.
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

struct Report {
    int code, count, value, extra;
    bool operator==(const Report&) const = default;
};

// Takes every save at once (as the program does) unless told to refuse.
class RecordingReports : public EditorReportSink {
public:
    void advise(int code, int count, int value, int extra) override
    {
        reports.push_back({code, count, value, extra});
        if (window && (code == AdviseSave || code == AdviseSaveExit))
            window->saveAnswered(refusal.isEmpty(), refusal);
    }
    EditorWindow* window = nullptr;
    QString refusal;
    void closed() override { ++closedCount; }
    std::vector<Report> reports;
    int closedCount = 0;
};

inline std::string shortFormatLine()
{
    std::string line("\0\x03", 2);
    line.append(44, '!');
    return line + "\r\n";
}

// A section: format line, a header block with its page number, the empty
// line ending it, then body rows cycling through levels.
inline std::string sectionText(int bodyRows)
{
    std::string t = shortFormatLine();
    t += ("\0PROJECT TITLE                  SECTION 01 10 00  PAGE 1\r\n"s);
    t += ("\0                               SUMMARY\r\n"s);
    t += ("\0\r\n"s);
    t += ("\0PART 1 - GENERAL\r\n\x40********\r\n"s);
    for (int i = 0; i < bodyRows; ++i) {
        const int level = 1 + i % 3;
        t += static_cast<char>(level);
        t += "Body line " + std::to_string(i + 1) + " of the section\r\n";
        if (i % 5 == 0) {
            t += static_cast<char>(0x40 + level);
            t += "____\r\n";
        }
    }
    return t;
}

} // namespace tamrin::testing
