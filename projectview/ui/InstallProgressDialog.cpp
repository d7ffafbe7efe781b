/*
 * Shows the installation's progress in an application-modal dialog and reports whether the user
 * has cancelled.
 */
#include "projectview/ui/InstallProgressDialog.h"

#include "projectview/installer/InstallerStrings.h"
#include "projectview/ui/DialogText.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace tamrin {

InstallProgressDialog::InstallProgressDialog(QWidget* parent)
    : QProgressDialog(fromAnsi(installerText(insttext::Progress)), uiText("Cancel", "Annuler"), 0, 100, parent)
{
    setObjectName("322");
    setWindowTitle(fromAnsi(installerText(insttext::ProgressCaption)));
    auto* bar = new QProgressBar(this);
    bar->setObjectName("1286");
    setBar(bar);
    setWindowModality(Qt::ApplicationModal);
    // Reaching the maximum neither resets nor hides the dialog; finish() hides it.
    setAutoReset(false);
    setAutoClose(false);
    setMinimumDuration(0);
    show();
}

bool InstallProgressDialog::pump()
{
    // A click on Cancel waits in the event queue until this runs, so wasCanceled() must be asked
    // afterwards.
    QCoreApplication::processEvents();
    return wasCanceled();
}

} // namespace tamrin
