/*
 * Clears a running drag's state before calling onEnd, so the callback already finds dragging()
 * false; with no drag under way, end() makes no call.
 */
#include "projectview/copying/SectionDrag.h"

namespace tamrin {

void SectionDrag::start(KeptMarks kept, int options)
{
    end();
    kept_ = std::move(kept);
    options_ = options;
    dragging_ = true;
}

void SectionDrag::end()
{
    const bool was = dragging_;
    dragging_ = false;
    options_ = 0;
    kept_ = KeptMarks{};
    if (was && onEnd)
        onEnd();
}

void SectionDrag::projectClosing(int slot)
{
    if (dragging_ && kept_.slot == slot)
        end();
}

} // namespace tamrin
