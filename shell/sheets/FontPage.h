#pragma once
// The Font page: the default font's name and size, chosen in the font
// dialog. The project sheet and the master installer's font sheet show it.
#include "shell/sheets/ProjectPPFont.h"
#include "shell/sheets/SheetDialog.h"

class QLabel;

namespace tamrin {

class FontPage : public QWidget {
    Q_OBJECT
public:
    explicit FontPage(ProjectPPFont& values);
    void refresh();

private:
    void chooseFont();
    ProjectPPFont& values_;
    QLabel* name_;
    QLabel* size_;
};

class RixPIO;

// The installer package's text font: one Font page; OK writes the font into
// the package project without copying it into sections or marking it changed.
class InstallerWordTextFontPropertySheet : public SheetDialog {
    Q_OBJECT
public:
    InstallerWordTextFontPropertySheet(RixPIO& store, QWidget* parent);
    // Loads the page from the project in slot.
    void setFontName(int slot);
    bool run();

private:
    RixPIO& store_;
    int slot_ = 0;
    ProjectPPFont values_;
    FontPage* page_;
};

} // namespace tamrin
