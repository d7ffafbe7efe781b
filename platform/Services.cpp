/*
 * Holds the process-wide pointers to the notifier, status sink, log and text window, which start
 * at do-nothing objects so that callers need no null check. The setters switch a pointer and the
 * accessors dereference it.
 */
#include "platform/Services.h"

namespace tamrin {

Answer defaultAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::AbortRetryIgnore:
        return Answer::Retry;
    default:
        return Answer::Ok;
    }
}

namespace {

// Without a user interface a box cannot be answered: the default button is taken.
class NullNotifier final : public Notifier {
public:
    Answer show(Severity, std::string_view, Buttons buttons, std::string_view) override
    {
        // Severity, text and caption play no part: YesNoCancel gives Yes, OkCancel gives Ok.
        return defaultAnswer(buttons);
    }
};

class NullStatus final : public StatusSink {
public:
    void showText(std::string_view) override {}
    void showString(int) override {}
};

class NullLog final : public Log {
public:
    void write(std::string_view) override {}
};

class NullTextWindow final : public TextWindow {
public:
    // Returns false without touching the file, so deleteAfter is not carried out here.
    bool showFile(const std::string&, std::string_view, bool) override { return false; }
};

NullNotifier nullNotifier;
NullStatus nullStatus;
NullLog nullLog;
NullTextWindow nullTextWindow;

Notifier* currentNotifier = &nullNotifier;
StatusSink* currentStatus = &nullStatus;
Log* currentLog = &nullLog;
TextWindow* currentTextWindow = &nullTextWindow;

} // namespace

Notifier& notifier() { return *currentNotifier; }
StatusSink& statusSink() { return *currentStatus; }
Log& log() { return *currentLog; }
TextWindow& textWindow() { return *currentTextWindow; }
// The setters store the pointer and take no ownership: an installed object must outlive its use,
// and be replaced or reset with nullptr before it is destroyed.
void setNotifier(Notifier* n) { currentNotifier = n ? n : &nullNotifier; }
void setStatusSink(StatusSink* s) { currentStatus = s ? s : &nullStatus; }
void setLog(Log* l) { currentLog = l ? l : &nullLog; }
void setTextWindow(TextWindow* t) { currentTextWindow = t ? t : &nullTextWindow; }

} // namespace tamrin
