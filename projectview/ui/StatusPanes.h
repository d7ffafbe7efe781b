#pragma once
// The main window's status bar panes as the project windows write them. The
// main frame implements it; a project window without one shows nothing.
#include <QString>

namespace tamrin {

class StatusPanes {
public:
    // Panes by number: 1 the current section's header layout, 2 the project's
    // auto-save state, 3 a spare; the language and filter panes by the
    // command ids of their indicators.
    enum Pane { HeaderLayout = 1, AutoSave = 2, Spare = 3, Filter = 32884, Language = 32887 };
    // The catalogue strings whose widths the first two panes take.
    enum WidthText { HeaderLayoutWidthText = 59142, AutoSaveWidthText = 59145 };

    virtual ~StatusPanes() = default;
    virtual void setPaneText(int pane, const QString& text) = 0;
};

} // namespace tamrin
