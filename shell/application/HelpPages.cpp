/*
 * Finds a help page on disk and shows it, first through the replaceable opener or the desktop,
 * then in a text window of the program's own if that fails. The file is looked up anew at each
 * request, so a missing page is noticed before anything opens.
 */
#include "shell/application/HelpPages.h"

#include "platform/Services.h"

#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>

#include <filesystem>

namespace tamrin {

const std::vector<int>& HelpPages::contexts()
{
    static const std::vector<int> c = {101, 119, 135, 143, 154, 156, 167, 186, 195};
    return c;
}

std::string HelpPages::page(int context, int language) const
{
    const std::string name = context == 0 ? "index" : std::to_string(context);
    // Context 101 in language 1 gives help/fr/101.html below the folder; any language other than 1
    // falls back to English.
    const std::string path = folder_ + "help/" + (language == 1 ? "fr" : "en") + "/" + name + ".html";
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

bool HelpPages::show(int context, int language) const
{
    const std::string path = page(context, language);
    if (path.empty())
        return false;
    const bool opened = opener ? opener(path)
                               : QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    // A failed opener still counts as shown, because the page then appears here.
    if (!opened)
        showHere(path, language);
    return true;
}

void HelpPages::showHere(const std::string& path, int language) const
{
    const bool french = language == 1;
    statusSink().showText(french ? "Aucun navigateur web n'a pu ouvrir l'aide : elle s'affiche dans Tamrin."
                                 : "No web browser could open the help: it is shown in Tamrin.");
    auto* window = new QTextBrowser(windowParent);
    // Qt::Window keeps it a separate window even when it has a parent.
    window->setWindowFlag(Qt::Window);
    // Closing frees the window, so no pointer to it is kept.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName("helpWindow");
    // Links between the pages are followed here; others are not opened.
    window->setOpenLinks(true);
    window->setOpenExternalLinks(false);
    window->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    // The title comes from the loaded page, so the source must be set first.
    window->setWindowTitle(window->documentTitle());
    QObject::connect(window, &QTextBrowser::sourceChanged, window,
                     [window] { window->setWindowTitle(window->documentTitle()); });
    window->resize(720, 560);
    window->show();
}

} // namespace tamrin
