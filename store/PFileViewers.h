#pragma once
// The project view's section list and division tree of one open project, as
// the store sees it: undo and redo only ask it to refill itself from the store.
// The project view implements it; tests use fakes::RecordingFileViewers.

namespace tamrin {

class PFileViewers {
public:
    virtual ~PFileViewers() = default;
    // Empties and refills the list and tree from the store. keepScroll keeps
    // the list's scroll position; sort 99 counts as 0 (the view's own column).
    virtual void refreshViews(bool keepScroll, int sort) = 0;
};

} // namespace tamrin
