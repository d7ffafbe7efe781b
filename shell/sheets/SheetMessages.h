#pragma once
// What the property sheets ask of, and tell, the main window.
namespace tamrin {

class SheetMessages {
public:
    virtual ~SheetMessages() = default;
    // The printable line length of the project's document width in its font; -1 unknown.
    virtual int lineLength(int slot) = 0;
    // The project's header layout was refitted.
    virtual void headerLayoutChanged(int slot) = 0;
    // Project names or list settings changed: the project windows show them again.
    virtual void refreshProjectWindows() = 0;
    // Closes the project's open section-header window, if any.
    virtual void closeHeaderWindow(int slot) = 0;
};

} // namespace tamrin
