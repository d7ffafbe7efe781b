#pragma once
// The Header page of the project sheet as values: the header style (type 1,
// the Rix style, or type 2, the CSC style) and the reset of a custom layout
// of a style, with its offer to rescale the document width so that the
// standard 72-column header keeps its character pitch.
#include <array>
#include <functional>
#include <string>

namespace tamrin {

class RixPIO;
class SheetMessages;
struct SheetContext;

struct ProjectPPHeader {
    int selectedType = 1;                  // 1 or 2
    int customType = 0;                    // the type of the project's own layout at load, 0 none
    std::array<bool, 3> customAvailable{}; // by type (index 1 and 2)
    std::array<bool, 3> resetRequested{};

    void load(RixPIO& store, int slot);
    // Button 1093: the custom layout of the selected type is to be forgotten.
    void requestReset();
    bool resetEnabled() const { return customAvailable[static_cast<std::size_t>(selectedType)]; }
    // The width offer: the question's text in, OK (true) or Cancel out.
    using Ask = std::function<bool(const std::string& question)>;
    // 1 when the layout type changed (and no reset was asked for the new type), else 0.
    int apply(SheetContext& context, SheetMessages& messages, const Ask& ask);
};

// The document width that keeps a 72-column header at the pitch of a
// layoutWidth-column one, rounded; 0 for a layout width of 0.
int offeredDocumentWidth(int documentWidth, int layoutWidth);
// The name of a header style in the interface language ("Rix" or "CSC").
std::string headerStyleName(int type);

} // namespace tamrin
