#pragma once
// The program's help: short HTML pages shipped beside it in
// help/<en|fr>/<context>.html, opened in the desktop's browser. A context
// whose page is missing has no help (its command or button is hidden).
#include <functional>
#include <string>
#include <vector>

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
    // Opens the page; false when it is missing or the browser could not be asked.
    bool show(int context, int language) const;
    // How a page is opened (the desktop's browser; tests replace it).
    std::function<bool(const std::string& path)> opener;

private:
    std::string folder_;
};

} // namespace tamrin
