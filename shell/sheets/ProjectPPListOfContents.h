#pragma once
// The List of Contents page of the project sheet as values: five options,
// the number suffix, and the texts embedded above and below the table, each
// read from a text file and kept in the project as a hidden section.
#include "platform/StoreError.h"
#include "store/project/Codenum.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace tamrin {

class RixPIO;
struct SheetContext;

struct EmbeddedText {
    codenum code = kNoSection;          // the project's section of this kind
    std::string name;                   // the file it came from, as shown
    std::optional<std::string> buffer;  // a newly chosen file's bytes
};

struct ProjectPPListOfContents {
    static constexpr int kTop = 0;
    static constexpr int kBottom = 1;
    // Longest texts embedded, top and bottom.
    static constexpr std::array<std::size_t, 2> kMaxBytes{8000, 80000};

    std::array<int, 5> options{}; // check boxes 1133-1137: option byte bits 0-4
    std::string suffix;           // edit 1044
    std::array<EmbeddedText, 2> texts;

    // numberForm: the project view's widest section number form, -1 without a view.
    void load(RixPIO& store, int slot, int numberForm);
    // Reads a chosen file for a text; a sentence for the writer when the file
    // is empty, was cut to the limit or could not be read, else empty.
    std::string chooseFile(int which, const std::string& path);
    // The suffix reads as a number 0-999.
    bool suffixValid() const;
    // The options and the suffix, then the two texts. Errors of the texts are shown.
    void apply(SheetContext& context);
    // Keeps a chosen text as the project's section of its kind; the old
    // section is retired only once the new one is in.
    StoreError saveBuffer(SheetContext& context, int which);
};

} // namespace tamrin
