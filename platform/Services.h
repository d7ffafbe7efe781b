#pragma once
// What the core libraries ask of the application around them: message boxes,
// the status bar's message pane, a diagnostic log and a window that shows a
// text file. The shell installs real implementations; until then (and in
// tools) null ones stand in, and tests install capturing fakes.
#include <string>
#include <string_view>

namespace tamrin {

enum class Severity { Info, Warning, Error, Question };

// Buttons and answers of a message box, as the callers test them.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

// The answer a box gives without a user: its default button (Retry for
// Abort / Retry / Ignore, else the first).
Answer defaultAnswer(Buttons buttons);

class Notifier {
public:
    virtual ~Notifier() = default;
    // Shows text to the user and returns the answer. Caption empty means the
    // program's own ("Quillon Professional").
    virtual Answer show(Severity severity, std::string_view text, Buttons buttons = Buttons::Ok,
                        std::string_view caption = {}) = 0;
};

class StatusSink {
public:
    virtual ~StatusSink() = default;
    // The message pane: a text, or a numbered string of the catalogue.
    virtual void showText(std::string_view text) = 0;
    virtual void showString(int stringId) = 0;
};

class Log {
public:
    virtual ~Log() = default;
    // One diagnostic line (no line break). Never shown as a box; never stops a run.
    virtual void write(std::string_view line) = 0;
};

class TextWindow {
public:
    virtual ~TextWindow() = default;
    // Shows a text file in the program's own text window. When deleteAfter is
    // set the window deletes the file once it has read it. Never blocks.
    virtual bool showFile(const std::string& path, std::string_view title, bool deleteAfter) = 0;
};

// Process-wide access. Setting nullptr restores the null implementation.
Notifier& notifier();
StatusSink& statusSink();
Log& log();
TextWindow& textWindow();
void setNotifier(Notifier* n);
void setStatusSink(StatusSink* s);
void setLog(Log* l);
void setTextWindow(TextWindow* t);

} // namespace tamrin
