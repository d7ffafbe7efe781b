#pragma once
// An editor's report as the main frame hands it on: the event and one word of
// values (the page width it used, the pages it counted, its character size).
// The main frame packs the word and the project view unpacks it through these
// same helpers, so the two can never read different bytes.
#include <cstdint>

namespace tamrin {

enum class AdviseCode : int {
    SaveAndContinue = 1,
    SaveAndClose = 2,
    DiscardAndClose = 3,
    SaveAsAndContinue = 4,
    DiscardAndCloseIfOpen = 5,
    PrintingComplete = 6,
    SendBackPrintedPageCount = 7,
};

struct EditorValues {
    static constexpr int kMaxPageCount = 254; // 255 stands for "unknown" in the store
    int pageWidth = 0;     // 0: none
    int pageCount = 0;     // 0: none
    int characterSize = 0; // 0: none
};

// Page counts above what the store's byte holds become its largest count,
// never a small wrapped number; negative ones become 0.
int clampPageCount(int count);

// width | count << 16 | characterSize << 24, each field kept to its bits.
std::uint32_t packEditorValues(int pageWidth, int pageCount, int characterSize);
EditorValues unpackEditorValues(std::uint32_t word);

} // namespace tamrin
