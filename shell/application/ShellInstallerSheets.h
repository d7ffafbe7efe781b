#pragma once
// The installer's sheets as the shell builds them.
#include "projectview/ui/InstallerSheets.h"

namespace tamrin {

class RixPIO;
class SYSIO;

class ShellInstallerSheets final : public InstallerSheets {
public:
    ShellInstallerSheets(RixPIO& store, SYSIO& settings) : store_(store), settings_(settings) {}
    bool runPreferences(QWidget* parent) override;
    bool runTextFont(int slot, QWidget* parent) override;
    void showNumberForms(QWidget* parent) override;

private:
    RixPIO& store_;
    SYSIO& settings_;
};

} // namespace tamrin
