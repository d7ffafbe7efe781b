/*
 * Puts the header editor in an MDI child window, fits the height to the header's rows and refuses
 * to close during an edit. Layout type, rows and mode are read from the editor each time, so after
 * a layout change activateFrame must run again to resize the window.
 */
#include "shell/headers/CChildHeaderFrm.h"

#include "platform/CodePage1252Qt.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "shell/headers/StdHeadSplit.h"
#include "store/project/RixPIO.h"

#include <QCloseEvent>

namespace tamrin {

QString headerWindowTitle(const std::string& projectName)
{
    const char* prefix = interfaceLanguage() == French ? "En-t\xeate de sections du projet " : "Section Header of project ";
    // Prefix and project name are both in the ANSI code page (\xea is ê), so they are joined first
    // and converted once.
    return ansiToQString(std::string(prefix) + projectName);
}

CChildHeaderFrm::CChildHeaderFrm(RixPIO& store, SYSIO& settings, int slot, codenum code,
                                 const std::string& projectName, QWidget* parent)
    : QMdiSubWindow(parent)
{
    setObjectName("134");
    editor_ = new StdHeadSplit(store, settings, slot, code, this);
    setWidget(editor_);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(headerWindowTitle(projectName));
}

int CChildHeaderFrm::frameHeight() const
{
    const int type = editor_->model().layoutType();
    const int rows = editor_->headerRows();
    int height = type == 2 ? 124 : 116;
    // For example, type 2 with 5 rows gives 124 + 18 * 2 = 160.
    if (rows > 3)
        height += 18 * (rows - 3);
    // The two size hints differ by the window's own border and title bar; a negative difference
    // counts as 0.
    const int frame = QMdiSubWindow::sizeHint().height() - editor_->sizeHint().height();
    return std::max(height, editor_->minimumHeight() + std::max(frame, 0));
}

void CChildHeaderFrm::activateFrame()
{
    // The width only grows, and only when the editor's minimum plus 12 pixels needs it.
    const int width = std::max(this->width(), editor_->minimumWidth() + 12);
    resize(width, frameHeight());
}

void CChildHeaderFrm::closeEvent(QCloseEvent* event)
{
    // Ignoring the event makes close() return false, which tells the caller that the window is
    // still there.
    if (editor_->model().mode() != 0) {
        notifier().show(Severity::Warning,
                        "Warning: Your header change(s) were not saved, please save or discard your changes.");
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace tamrin
