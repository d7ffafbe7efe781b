#include "shell/application/HelpPages.h"

#include <QDesktopServices>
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
    const std::string path = folder_ + "help/" + (language == 1 ? "fr" : "en") + "/" + name + ".html";
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

bool HelpPages::show(int context, int language) const
{
    const std::string path = page(context, language);
    if (path.empty())
        return false;
    if (opener)
        return opener(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

} // namespace tamrin
