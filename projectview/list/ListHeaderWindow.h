#pragma once
// The project's header window as the section list sees it: the list hands
// it the list model, which it reads to follow the current section.
namespace tamrin {

class PFileViewers;

class ListHeaderWindow {
public:
    virtual ~ListHeaderWindow() = default;
    // The list model the window reads from now on; nullptr when the list goes.
    virtual void attachListModel(PFileViewers* model) = 0;
};

} // namespace tamrin
