#include "shell/application/FilePrompts.h"

#include <QFileDialog>

namespace tamrin {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

std::optional<std::string> chosenPath(const QString& chosen)
{
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

} // namespace

std::optional<std::string> QtFilePrompts::openFile(const std::string& title, const std::string& initial,
                                                   const std::string& filter)
{
    return chosenPath(QFileDialog::getOpenFileName(parent_, q(title), q(initial), q(filter)));
}

std::vector<std::string> QtFilePrompts::openFiles(const std::string& title, const std::string& initial,
                                                  const std::string& filter)
{
    std::vector<std::string> out;
    for (const QString& f : QFileDialog::getOpenFileNames(parent_, q(title), q(initial), q(filter)))
        out.push_back(f.toStdString());
    return out;
}

std::optional<std::string> QtFilePrompts::saveFile(const std::string& title, const std::string& initial,
                                                   const std::string& filter)
{
    return chosenPath(QFileDialog::getSaveFileName(parent_, q(title), q(initial), q(filter)));
}

} // namespace tamrin
