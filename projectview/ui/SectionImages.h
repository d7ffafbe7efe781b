#pragma once
// The section-state images (16x16, numbers 0-27) of the list and tree, drawn
// here: a coloured tile with a short mark per state.
#include <QIcon>

namespace tamrin {

class SectionImages {
public:
    static constexpr int kCount = 28;
    static constexpr int kOverlay = 5; // the overlay of a required section
    static QIcon icon(int number);
};

} // namespace tamrin
