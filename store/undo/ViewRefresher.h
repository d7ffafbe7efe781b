#pragma once
// What the store needs of a project window's section list and tree: undo and
// redo only ask it to refill itself from the store. The section list model
// implements it; tests use fakes::RecordingViewRefresher.

namespace tamrin {

class ViewRefresher {
public:
    virtual ~ViewRefresher() = default;
    // Empties and refills the list and tree from the store. keepScroll keeps
    // the list's scroll position; sort 99 counts as 0 (the view's own column).
    virtual void refreshViews(bool keepScroll, int sort) = 0;
};

} // namespace tamrin
