#pragma once
// The header layout as the section-header window edits it, without widgets:
// the edited and saved layouts, the cell metrics, the editing mode, the
// cells' own texts and overflow marks, and every change a drag or a button
// makes. The window draws this model and turns its mouse drags into calls.
#include "sectiontext/headers/HdrLayout.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tamrin {

class RixPIO;
class SYSIO;

// Item numbers of a header layout.
namespace hdritem {
inline constexpr int P = 1;
inline constexpr int S = 2;
inline constexpr int SectionNumber = 3;
inline constexpr int Page = 4;
inline constexpr int Date = 5;
inline constexpr int P2 = 6;
} // namespace hdritem

// Codes the editor sends its owner (the project's section list).
namespace hdrowner {
inline constexpr int Resized = 248;
inline constexpr int ChangeBegins = 250;
inline constexpr int ChangeEnds = 251;
inline constexpr int MayEdit = 254;
inline constexpr std::uint32_t TextChanged = 1u << 16;
} // namespace hdrowner

// Packed item changes: byte 0 the code, byte 1 the item, byte 2 the amount,
// bit 24 set when the amount is taken away.
namespace hdrchange {
inline constexpr int SetWidth = 0;
inline constexpr int GrowWidth = 1;
inline constexpr int SetHeight = 2;
inline constexpr int GrowHeight = 3;
inline constexpr int MoveAcross = 4;
inline constexpr int Reflow = 5;
inline constexpr int MoveDown = 6;
std::uint32_t pack(int code, int item, int amount);
} // namespace hdrchange

class HeaderLayoutModel {
public:
    enum Mode { Idle = 0, Resizing = 1, Changing = 2 };
    // Editor commands (the controls' buttons).
    static constexpr int kStartResize = 1131;
    static constexpr int kStartChange = 1132;
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    static constexpr int kMaxHeaderLines = 10;
    static constexpr int kMinRows = 3;
    static constexpr int kMaxRows = 9;

    // The owner's answer to a code (text, code word); see hdrowner.
    using Owner = std::function<int(const std::string& text, std::uint32_t codeWord)>;

    HeaderLayoutModel();

    // Loads the layout shown for slot (and code, when sections show their own
    // layouts); returns the layout type and sets rows.
    int setLayoutFor(RixPIO& store, const SYSIO& settings, int slot, std::uint16_t code, int& rows);
    void setLayout(const HdrLayout& layout);
    const HdrLayout& edited() const { return edited_; }
    const HdrLayout& saved() const { return saved_; }
    int layoutType() const { return edited_.layoutType > 1 ? 2 : 1; }
    int mode() const { return mode_; }
    int slot() const { return slot_; }

    void setMetrics(int charWidth, int lineHeight);
    int charWidth() const { return charWidth_; }
    int lineHeight() const { return lineHeight_; }
    int headerWidth() const { return headerWidth_; }
    // Where a resize OK writes the project's layout; none leaves the store alone.
    void setStore(RixPIO* store, const SYSIO* settings, int slot);
    void setOwner(Owner owner) { owner_ = std::move(owner); }
    bool hasOwner() const { return static_cast<bool>(owner_); }

    // ---- pane sizes ----
    static int roundToUnits(int pixels, int unit);
    int columnPixels(int item) const;
    int rowPixels(int item) const;
    // The header block's height in lines: its line span plus the ruler line.
    int headerLines() const { return edited_.lineSpan() + 1; }
    static bool showsRuler(int layoutType, int item);

    // ---- drags (pixels the pane was dragged to); true when the layout changed ----
    // Type 1: pane 0-2 of the header's columns (row -1). Type 2: the pair of
    // row 0-2, pane 0 its left item.
    bool dragColumn(int row, int pane, int pixels);
    // The pane above the bar: type 1 S# or Pg (0, 1), type 2 the pairs (0, 1).
    bool dragRow(int pane, int pixels);
    // The whole header block's height.
    bool dragHeaderHeight(int pixels);

    void onItemChanged(std::uint32_t packed);
    void setRows(int rows);

    // ---- cells ----
    void setCellText(int item, const std::string& text) { cells_[index(item)].text = text; updateOverflow(item); }
    const std::string& cellText(int item) const { return cells_[index(item)].text; }
    // What the user typed into a cell in change mode.
    void setTypedText(int item, const std::string& text) { cells_[index(item)].typed = text; }
    const std::string& typedText(int item) const { return cells_[index(item)].typed; }
    bool widthOverflow(int item) const { return cells_[index(item)].widthOverflow; }
    bool heightOverflow(int item) const { return cells_[index(item)].heightOverflow; }
    void updateOverflow(int item);
    void updateAllOverflow();
    // Items the layout type shows (5 or 6).
    int itemCount() const { return layoutType() == 2 ? 6 : 5; }
    static bool editableInChange(int item) { return item == hdritem::P || item == hdritem::Date || item == hdritem::P2; }

    // ---- the buttons ----
    // Returns 0 when the command was refused and the mode stays.
    int onCommand(int code);

    // The last status text shown for a column drag (string 148 or 149).
    const std::string& lastStatus() const { return lastStatus_; }

private:
    struct Cell {
        std::string text;
        std::string typed;
        bool widthOverflow = false;
        bool heightOverflow = false;
    };
    static std::size_t index(int item) { return static_cast<std::size_t>(item - 1); }
    int ask(const std::string& text, std::uint32_t code) const { return owner_ ? owner_(text, code) : 1; }
    bool resizing() const { return mode_ == Resizing && charWidth_ > 0 && lineHeight_ > 0; }
    bool layoutInsideGrid() const;
    bool keepOrRestore(const HdrLayout& before);
    void fixWidthSum(const std::array<int, 2>& lastItems, int sum);
    int applyResize();
    int applyChange();
    void reflowType2(int pane);

    HdrLayout edited_;
    HdrLayout saved_;
    int charWidth_ = -1;
    int lineHeight_ = -1;
    int headerWidth_ = -1;
    int mode_ = Idle;
    int slot_ = 0;
    RixPIO* store_ = nullptr;
    const SYSIO* settings_ = nullptr;
    Owner owner_;
    std::array<Cell, 8> cells_{};
    std::string lastStatus_;
};

} // namespace tamrin
