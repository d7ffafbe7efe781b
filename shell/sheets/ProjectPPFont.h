#pragma once
// The Font page of the project sheet as values: the project's default font
// name and size. The master installer's font sheet applies it without
// copying into sections.
#include <string>

namespace tamrin {

class RixPIO;
struct SheetContext;

struct ProjectPPFont {
    int size = 0;
    std::string fontName; // ANSI

    void load(RixPIO& store, int slot);
    // 1 when the name (even in letter case only) or the size differs, else 0.
    // With propagate the values go on to the sections and mark the project changed.
    int apply(SheetContext& context, bool propagate);
};

} // namespace tamrin
