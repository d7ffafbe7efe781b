/*
 * Places each control from the one to its right. With right 500 and labelWidth 100 the label gets
 * x 394, shown while boxRight is below 391.
 */
#include "shell/viewer/StripLayout.h"

#include <initializer_list>

namespace tamrin {

StripLayout layoutStoreControls(int right, int labelWidth, int forwardWidth, int backWidth, int boxRight)
{
    StripLayout l;
    l.label = {right - labelWidth - 6, 0, false};
    l.forward = {l.label.x - forwardWidth - 12, 2, false};
    l.back = {l.forward.x - backWidth - 6, 2, false};
    for (StripPlace* p : {&l.label, &l.forward, &l.back})
        p->shown = p->x > boxRight + 3;
    return l;
}

} // namespace tamrin
