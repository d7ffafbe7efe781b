#pragma once
// The Page Format page of the project sheet as values: document width, the
// four print margins, the top-line flag and format flag bit 0.
#include <array>
#include <optional>
#include <string>

namespace tamrin {

class RixPIO;
struct SheetContext;

struct ProjectPPPageFormat {
    // Hundredths of an inch a stored width and margin may hold.
    static constexpr int kMaxHundredths = 32767;

    std::string widthText;
    std::array<std::string, 4> marginTexts; // left, right, top, bottom
    std::string lineLengthText;
    int topLine = 0;
    int topLineAtLoad = 0;
    int formatFlag0Clear = 0;
    int formatFlag0ClearAtLoad = 0;

    // lineLength: the printable line length of the project's width, -1 unknown.
    void load(RixPIO& store, int slot, int lineLength);
    static std::string lineLengthMessage(int lineLength);
    // The label of the first field OK cannot take (English or French, ANSI);
    // none when every field holds a number in its range.
    std::optional<std::string> invalidField() const;
    // 1 when the document width changed, else 0. Fields that do not read are left alone.
    int apply(SheetContext& context);
};

// The labels of the width and the margin edits, in the interface language.
std::string pageFormatLabel(int field); // 0 width, 1-4 left, right, top, bottom

} // namespace tamrin
