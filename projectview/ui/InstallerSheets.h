#pragma once
// What the master installer's dialog opens of the program's own windows: the
// Word export preferences, the package project's text font and the forms of
// section numbers in headers. The application gives the installer one.
class QWidget;

namespace tamrin {

class InstallerSheets {
public:
    virtual ~InstallerSheets() = default;
    // The Word export defaults (the system preferences' page, without the
    // project-attributes choice); true on OK.
    virtual bool runPreferences(QWidget* parent) = 0;
    // The text font of the package project in slot; true on OK.
    virtual bool runTextFont(int slot, QWidget* parent) = 0;
    virtual void showNumberForms(QWidget* parent) = 0;
};

} // namespace tamrin
