#pragma once
// The one drag of sections between project lists the program has at a time:
// started by the copy command, ended by the next click in any project list
// (only a left click drops) or by its source project closing. It keeps the
// source's marks as they were when it started.
#include "projectview/copying/SectionCopy.h"

#include <functional>

namespace tamrin {

class SectionDrag {
public:
    static constexpr int kNoSlot = 0xFFFF;

    bool dragging() const { return dragging_; }
    int options() const { return options_; }
    int sourceSlot() const { return dragging_ ? kept_.slot : kNoSlot; }
    const KeptMarks& kept() const { return kept_; }

    // A drag already under way ends first.
    void start(KeptMarks kept, int options);
    void end();
    // The source project is closing: its drag ends.
    void projectClosing(int slot);

    // Called whenever a drag ends (the windows take its picture away).
    std::function<void()> onEnd;

private:
    bool dragging_ = false;
    int options_ = 0;
    KeptMarks kept_;
};

} // namespace tamrin
