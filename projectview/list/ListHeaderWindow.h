#pragma once
// The project's header window as the section list sees it: the list hands
// it the list model, which it reads to follow the current section, and fills
// its cells with a section's header.
#include <string>

namespace tamrin {

class HeaderLayoutModel;
class PFileViewers;

class ListHeaderWindow {
public:
    virtual ~ListHeaderWindow() = default;
    // The list model the window reads from now on; nullptr when the list goes.
    virtual void attachListModel(PFileViewers* model) = 0;
    // The editor's model whose cells the list fills; none when the window shows nothing.
    virtual HeaderLayoutModel* headerLayoutModel() { return nullptr; }
    // The cells or the layout of the model changed: the window draws them again.
    virtual void headerContentChanged() {}
};

} // namespace tamrin
