/*
 * Records calls to the notifier, status, log and text window services in vectors that a test reads
 * afterwards. ScopedCapture owns one double of each kind and hands their addresses to the service
 * setters, so code under test reaches them without being passed anything. The doubles must
 * therefore outlive their installation, which the constructor and destructor pair ensures.
 */
#pragma once
// Test doubles of the application services: everything shown is recorded, and
// message boxes answer from a queue (default: the box's default button).
#include "platform/Services.h"

#include <deque>
#include <string>
#include <vector>

namespace tamrin::fakes {

struct ShownMessage {
    Severity severity;
    std::string text;
    Buttons buttons;
};

class CapturingNotifier final : public Notifier {
public:
    std::vector<ShownMessage> shown;
    std::deque<Answer> answers;
    Answer show(Severity severity, std::string_view text, Buttons buttons, std::string_view) override
    {
        shown.push_back({severity, std::string(text), buttons});
        if (!answers.empty()) {
            // Copied before the pop, which destroys the front element.
            Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return defaultAnswer(buttons);
    }
};

class CapturingStatus final : public StatusSink {
public:
    std::vector<std::string> texts;
    std::vector<int> stringIds;
    void showText(std::string_view text) override { texts.emplace_back(text); }
    void showString(int id) override { stringIds.push_back(id); }
};

class CapturingLog final : public Log {
public:
    std::vector<std::string> lines;
    void write(std::string_view line) override { lines.emplace_back(line); }
};

class CapturingTextWindow final : public TextWindow {
public:
    struct Shown { std::string path, title; bool deleteAfter; };
    std::vector<Shown> shown;
    bool showFile(const std::string& path, std::string_view title, bool deleteAfter) override
    {
        // The file is neither opened nor deleted here, even with deleteAfter set; the flag is just
        // recorded.
        shown.push_back({path, std::string(title), deleteAfter});
        return true;
    }
};

// Installs the capturing services for one test's lifetime and restores the
// null ones afterwards.
struct ScopedCapture {
    CapturingNotifier notifier;
    CapturingStatus status;
    CapturingLog log;
    CapturingTextWindow textWindow;
    ScopedCapture()
    {
        setNotifier(&notifier);
        setStatusSink(&status);
        setLog(&log);
        setTextWindow(&textWindow);
    }
    ~ScopedCapture()
    {
        // This body runs before the members are destroyed, so no service points at a dead double.
        // The setters get null, not the earlier service, so the end of a nested scope uninstalls
        // the outer one too.
        setNotifier(nullptr);
        setStatusSink(nullptr);
        setLog(nullptr);
        setTextWindow(nullptr);
    }
    // A copy's destructor would uninstall the services while the original is still in use.
    ScopedCapture(const ScopedCapture&) = delete;
    ScopedCapture& operator=(const ScopedCapture&) = delete;
};

} // namespace tamrin::fakes
