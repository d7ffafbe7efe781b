/*
 * Each sheet is built for one call and hands back the result of its run; preferences work on the
 * settings and the text font on the store, both of which must outlive this object.
 */
#include "shell/application/ShellInstallerSheets.h"

#include "shell/frame/TextDialog.h"
#include "shell/sheets/FontPage.h"
#include "shell/sheets/SystemPropertySheet.h"

namespace tamrin {

bool ShellInstallerSheets::runPreferences(QWidget* parent)
{
    InstallerPropertySheet sheet(settings_, parent);
    return sheet.run();
}

bool ShellInstallerSheets::runTextFont(int slot, QWidget* parent)
{
    InstallerWordTextFontPropertySheet sheet(store_, parent);
    sheet.setFontName(slot);
    return sheet.run();
}

void ShellInstallerSheets::showNumberForms(QWidget* parent) { runTextDialog(385, false, parent); }

} // namespace tamrin
