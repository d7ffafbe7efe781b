#pragma once
// The project view's three header commands: when they are enabled and what
// their menu items read.
#include <string>

namespace tamrin {

struct HeaderCommandInputs {
    bool hasSections = false;
    bool windowOpen = false;
    bool perSectionLayouts = false; // ViewHeaderSectionLayout
    int mode = 0;                   // the open window's editing mode
    int projectKind = 0;            // 6: an installer package
};

struct HeaderCommandState {
    bool enabled = true;
    std::string text; // ANSI
};

HeaderCommandState headerCommandState(int id, const HeaderCommandInputs& in);

// What a header command says when another command holds the project (ANSI).
std::string projectBusyText();

} // namespace tamrin
