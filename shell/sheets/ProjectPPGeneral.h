#pragma once
// The General page of the project sheet as values: the project's language
// and title, and the asked reset of every section's own format.
#include <string>

namespace tamrin {

class RixPIO;
struct SheetContext;

struct ProjectPPGeneral {
    static constexpr std::size_t kTitleField = 80;

    int language = 0;      // 0 English, 1 French
    std::string title;     // ANSI
    bool resetSectionFormats = false;

    void load(RixPIO& store, int slot);
    // 1 when the title changed, else 0.
    int apply(SheetContext& context);
};

} // namespace tamrin
