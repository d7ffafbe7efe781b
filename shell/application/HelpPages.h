#pragma once
// The program's help: short HTML pages shipped beside it in
// help/<en|fr>/<context>.html, opened in the desktop's browser. A context
// whose page is missing has no help (its command or button is hidden).
// Without a browser to open it, a page shows in the program's own window.
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace tamrin {

class HelpPages {
public:
    // The contexts the program's windows and dialogs ask for.
    static const std::vector<int>& contexts();

    // programFolder ends with '/'.
    explicit HelpPages(std::string programFolder) : folder_(std::move(programFolder)) {}

    // The page of a context (or of the index, context 0) in a language, empty when missing.
    std::string page(int context, int language) const;
    bool has(int context, int language) const { return !page(context, language).empty(); }
    // Opens the page in the desktop's browser, or else in the program's own
    // help window; false only when the page is missing.
    bool show(int context, int language) const;
    // How a page is opened (the desktop's browser; tests replace it): false
    // when no browser could be asked.
    std::function<bool(const std::string& path)> opener;
    // The parent of the program's own help window.
    QWidget* windowParent = nullptr;

private:
    void showHere(const std::string& path, int language) const;

    std::string folder_;
};

} // namespace tamrin
