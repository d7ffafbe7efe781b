// The section-header window's model: drags snapped to characters and lines,
// the buttons' modes, and the texts its cells and rulers show.
#include "master/layout/MasterFamilyTitle.h"
#include "platform/StringCatalog.h"
#include "platform/testing/CapturingServices.h"
#include "projectview/headers/HeaderCellText.h"
#include "projectview/headers/HeaderLayoutModel.h"
#include "store/file/SectionEntry.h"
#include "store/project/SectionEntryText.h"

#include <gtest/gtest.h>

#include <vector>

namespace tamrin {
namespace {

using namespace hdritem;

constexpr int kChar = 10;
constexpr int kLine = 18;

// Both types come out as 3 rows by 72 columns, numbered from 1, with one blank column between
// neighbours. Type 1 has the column blocks 1-25, 27-55 and 57-72; type 2 has three rows of two
// items, split after columns 49, 20 and 64. The spans expected below are worked from these
// numbers.
HdrLayout standard(int type)
{
    HdrLayout l = HdrLayout::makeDefault();
    l.changeLayoutType(type, 3);
    return l;
}

// Both ends belong to the span, so 57-72 is 16 columns wide.
struct Span {
    int first, last;
};
Span columns(const HdrLayout& l, int item) { return {l.item(item).firstColumn, l.item(item).lastColumn}; }
Span rows(const HdrLayout& l, int item) { return {l.item(item).firstRow, l.item(item).lastRow}; }
bool operator==(Span a, Span b) { return a.first == b.first && a.last == b.last; }
std::ostream& operator<<(std::ostream& os, Span s) { return os << s.first << "-" << s.last; }

class HeaderModel : public ::testing::Test {
protected:
    // Entering a mode asks the owner, whose reply is answer, so answer must be nonzero here unless
    // the mode is Idle. The recorded question is dropped at the end, so that tests count just the
    // calls they cause. A failed ASSERT leaves this helper, not the calling test.
    void start(const HdrLayout& layout, int mode = HeaderLayoutModel::Resizing)
    {
        model.setLayout(layout);
        model.setMetrics(kChar, kLine);
        model.setOwner([this](const std::string& text, std::uint32_t code) {
            calls.push_back({text, code});
            return answer;
        });
        if (mode == HeaderLayoutModel::Resizing) {
            ASSERT_EQ(model.onCommand(HeaderLayoutModel::kStartResize), 1);
        } else if (mode == HeaderLayoutModel::Changing) {
            ASSERT_EQ(model.onCommand(HeaderLayoutModel::kStartChange), 1);
        }
        calls.clear();
    }
    struct Call {
        std::string text;
        std::uint32_t code;
    };
    fakes::ScopedCapture capture;
    HeaderLayoutModel model;
    std::vector<Call> calls;
    int answer = 1;
};

TEST_F(HeaderModel, AColumnDragRoundsToWholeCharactersAndTheNextItemKeepsItsRightEdge)
{
    // 123 pixels are 12.3 characters and give 12; 125 are 12.5 and give 13. The next item starts
    // after one blank column, so it becomes 14-55 and then 15-55.
    for (auto [pixels, width] : {std::pair{123, 12}, {125, 13}}) {
        start(standard(1));
        EXPECT_TRUE(model.dragColumn(-1, 0, pixels));
        EXPECT_EQ(columns(model.edited(), P), (Span{1, width})) << pixels;
        EXPECT_EQ(columns(model.edited(), S), (Span{width + 2, 55})) << "S moves and shrinks";
        EXPECT_TRUE(capture.status.texts.empty()) << "the widths still add up";
    }
}

TEST_F(HeaderModel, DraggingTheBarUnderTheSectionNumberMovesThePageDownAndShrinksIt)
{
    HdrLayout l = standard(1);
    l.rows = 4;
    l.item(P).lastRow = l.item(S).lastRow = 4;
    l.item(Page).lastRow = 3; // Pg two lines high
    l.item(Date).firstRow = l.item(Date).lastRow = 4;
    start(l);
    // 40 pixels at 18 per line are 2.2 lines, rounded to 2. The page gives up row 2 but keeps its
    // last row 3, so the date below need not move.
    EXPECT_TRUE(model.dragRow(0, 2 * kLine + 4));
    EXPECT_EQ(rows(model.edited(), SectionNumber), (Span{1, 2}));
    EXPECT_EQ(rows(model.edited(), Page), (Span{3, 3}));
    EXPECT_EQ(rows(model.edited(), Date), (Span{4, 4}));
}

TEST_F(HeaderModel, TheHeaderHeightGivesTheRowCountWithinThreeToNine)
{
    // Lines dragged to (the ruler line included), rows that result.
    for (auto [lines, expected] : {std::pair{12, 9}, {10, 9}, {6, 5}, {2, 3}, {1, 3}}) {
        // One line goes to the ruler and the rest is held between 3 and 9: 6 lines give 5 rows, 12
        // would give 11 and stop at 9, 1 would give 0 and stop at 3.
        start(standard(1));
        model.dragHeaderHeight(lines * kLine);
        const HdrLayout& l = model.edited();
        EXPECT_EQ(l.rows, expected) << lines;
        EXPECT_EQ(rows(l, P), (Span{1, expected}));
        EXPECT_EQ(rows(l, Date).last, expected) << "the date takes the last row";
        for (int item = 1; item <= 5; ++item)
            EXPECT_GE(l.itemHeight(item), 1) << lines << " item " << item;
    }
}

TEST_F(HeaderModel, SetRowsOfTypeTwoKeepsTheOneRowItems)
{
    start(standard(2));
    // The model is not restarted between counts, so each applies to the layout the one before
    // left. The rows gained go to the middle item: 2-4 at a count of 5, and 2-8 at 12, which is
    // held to 9.
    for (int count : {0, 2, 5, 12}) {
        model.setRows(count);
        const HdrLayout& l = model.edited();
        const int clamped = std::clamp(count, 3, 9);
        EXPECT_EQ(l.rows, clamped);
        EXPECT_EQ(rows(l, P), (Span{2, clamped - 1}));
        EXPECT_EQ(rows(l, P2), (Span{clamped, clamped}));
        EXPECT_EQ(rows(l, Page), (Span{clamped, clamped}));
    }
}

TEST_F(HeaderModel, OutsideResizeEveryDragSnapsBack)
{
    for (int mode : {HeaderLayoutModel::Idle, HeaderLayoutModel::Changing}) {
        start(standard(1), mode);
        // This has to be a copy: edited() gives access to the model's own layout, and a reference
        // would compare that layout with itself.
        const HdrLayout before = model.edited();
        EXPECT_FALSE(model.dragColumn(-1, 0, 200));
        EXPECT_FALSE(model.dragRow(0, 3 * kLine));
        EXPECT_FALSE(model.dragHeaderHeight(8 * kLine));
        EXPECT_EQ(model.edited(), before);
    }
}

TEST_F(HeaderModel, ColumnsShortOfTheWidthWidenTheLastItemWithAMessage)
{
    HdrLayout l = standard(1);
    for (int item : {SectionNumber, Page, Date})
        l.item(item).lastColumn = 71; // 71 of 72 columns
    start(l);
    // With 26 columns for the first item the second becomes 28-55, and the right-hand block would
    // still end at 71. The model widens that block to 72 instead of refusing the drag.
    EXPECT_TRUE(model.dragColumn(-1, 0, 26 * kChar));
    for (int item : {SectionNumber, Page, Date})
        EXPECT_EQ(columns(model.edited(), item), (Span{57, 72}));
    ASSERT_EQ(capture.status.texts.size(), 1u);
    EXPECT_EQ(capture.status.texts[0], formatMessage(loadString(148), {"72"})) << "the line width named";
}

TEST_F(HeaderModel, ADragThatWouldLeaveAnItemOutsideTheGridSnapsBack)
{
    start(standard(1));
    const HdrLayout before = model.edited();
    EXPECT_FALSE(model.dragColumn(-1, 0, 60 * kChar)) << "S would run past column 72";
    // Bar 1 sizes the second item from its own left edge: 50 characters from column 27 would end
    // at 76.
    EXPECT_FALSE(model.dragColumn(-1, 1, 50 * kChar));
    EXPECT_FALSE(model.dragRow(0, kLine / 2)) << "a squeezed row";
    EXPECT_EQ(model.edited(), before);
    // Too narrow is handled differently from too wide: one pixel rounds to no column at all, yet
    // the drag is accepted and the width held at 1.
    EXPECT_TRUE(model.dragColumn(-1, 0, 1)) << "one column at least";
    EXPECT_EQ(model.edited().itemWidth(P), 1);
}

TEST_F(HeaderModel, TypeTwoPairsFollowARowDrag)
{
    start(standard(2));
    // In type 2 the row bar pushes instead of squeezing: the top pair grows to two rows, the pairs
    // below move down by one, and the grid goes from 3 rows to 4.
    EXPECT_TRUE(model.dragRow(0, 2 * kLine));
    // The reference stays tied to the model's layout, so the checks after the second drag read the
    // new columns; a copy would still show the old ones.
    const HdrLayout& l = model.edited();
    EXPECT_EQ(rows(l, Date), (Span{1, 2}));
    EXPECT_EQ(rows(l, SectionNumber), (Span{1, 2}));
    EXPECT_EQ(rows(l, P), (Span{3, 3}));
    EXPECT_EQ(rows(l, P2), (Span{4, 4}));
    EXPECT_EQ(l.rows, 4);
    EXPECT_TRUE(model.dragColumn(0, 0, 40 * kChar));
    EXPECT_EQ(columns(l, Date), (Span{1, 40}));
    EXPECT_EQ(columns(l, SectionNumber), (Span{42, 72}));
}

TEST_F(HeaderModel, PackedChangesCarryTheirSign)
{
    start(standard(1));
    // Moving by -3 turns 27-55 into 24-52, and growing by 3 then brings the right edge back to 55.
    model.onItemChanged(hdrchange::pack(hdrchange::MoveAcross, S, -3));
    model.onItemChanged(hdrchange::pack(hdrchange::GrowWidth, S, 3));
    model.onItemChanged(hdrchange::pack(hdrchange::GrowHeight, P, -1));
    EXPECT_EQ(columns(model.edited(), S), (Span{24, 55}));
    EXPECT_EQ(rows(model.edited(), P), (Span{1, 2}));
    // As a two's complement byte, -2 would read FE; the expected word has no such byte, so the
    // sign is carried in another form.
    EXPECT_EQ(hdrchange::pack(hdrchange::MoveDown, 4, -2), 0x01020406u);
}

TEST_F(HeaderModel, CancelRestoresAndOkWritesNothingWithoutAStore)
{
    start(standard(1));
    const HdrLayout before = model.edited();
    model.dragColumn(-1, 0, 150);
    EXPECT_EQ(model.onCommand(HeaderLayoutModel::kCancel), 1);
    EXPECT_EQ(model.edited(), before);
    EXPECT_EQ(model.mode(), HeaderLayoutModel::Idle);

    ASSERT_EQ(model.onCommand(HeaderLayoutModel::kStartResize), 1);
    // The number's cell is 57-72, 16 columns. This text is longer, so OK is refused and the mode
    // kept; the 16 characters of Section 07 21 13 just fit.
    model.setCellText(SectionNumber, "Section 07 21 13 is far too wide");
    EXPECT_EQ(model.onCommand(HeaderLayoutModel::kOk), 0) << "the number does not fit";
    EXPECT_EQ(model.mode(), HeaderLayoutModel::Resizing);
    model.setCellText(SectionNumber, "Section 07 21 13");
    // Entering the mode already reached the owner, and that record has to go before OK's own call
    // is counted.
    calls.clear();
    EXPECT_EQ(model.onCommand(HeaderLayoutModel::kOk), 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, static_cast<std::uint32_t>(hdrowner::Resized));
}

TEST_F(HeaderModel, TheOwnerMayRefuseAnEdit)
{
    // Starts in Idle because the check inside start() would fail with an owner that refuses.
    start(standard(1), HeaderLayoutModel::Idle);
    answer = 0;
    EXPECT_EQ(model.onCommand(HeaderLayoutModel::kStartChange), 0);
    EXPECT_EQ(model.onCommand(HeaderLayoutModel::kStartResize), 0);
    EXPECT_EQ(model.mode(), HeaderLayoutModel::Idle);
}

TEST_F(HeaderModel, ChangeOkSendsTheThreeTextsBetweenBeginAndEnd)
{
    start(standard(2), HeaderLayoutModel::Changing);
    // A typed text equal to the cell's text counts as unchanged, so the first OK has nothing to
    // send.
    for (int item : {P, Date, P2}) {
        model.setCellText(item, "old");
        model.setTypedText(item, "old");
    }
    EXPECT_EQ(model.onCommand(HeaderLayoutModel::kOk), 1);
    EXPECT_TRUE(calls.empty()) << "nothing changed: only the note";
    ASSERT_EQ(capture.notifier.shown.size(), 1u);

    ASSERT_EQ(model.onCommand(HeaderLayoutModel::kStartChange), 1);
    calls.clear();
    model.setTypedText(P, "City Hall\n  East Wing");
    EXPECT_EQ(model.onCommand(HeaderLayoutModel::kOk), 1);
    // All three texts are sent between 250 and 251, but just the edited one carries TextChanged.
    // HeaderChange takes its texts in the same order, 1, 5 and 6, each with a changed flag.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].code, 250u);
    EXPECT_EQ(calls[1].code, 1u | hdrowner::TextChanged);
    // The typed line break becomes the byte 0E, and the blanks that begin the next line are
    // dropped. The literal is split because the escape would otherwise swallow the E and a of East
    // as hex digits.
    EXPECT_EQ(calls[1].text, "City Hall\x0E" "East Wing");
    EXPECT_EQ(calls[2].code, 5u);
    EXPECT_EQ(calls[3].code, 6u);
    EXPECT_EQ(calls[4].code, 251u);
}

TEST(HeaderRuler, EveryWidthFromThreeOnFillsItsColumnsExactly)
{
    for (int w = 1; w <= 20; ++w) {
        const std::string r = widthRuler(w);
        EXPECT_EQ(static_cast<int>(r.size()), w < 3 ? 0 : w) << w << ": " << r;
    }
    EXPECT_EQ(widthRuler(3), "<3>");
    EXPECT_EQ(widthRuler(9), "<-9 col->");
    // The wording depends on the room: 10 columns hold col with a dash on each side, 11 hold cols.
    // At 20, two arrowheads and the 7 characters of the label leave 11 dashes, and the odd one
    // goes to the left.
    EXPECT_EQ(widthRuler(10), "<-10 col->");
    EXPECT_EQ(widthRuler(11), "<-11 cols->");
    EXPECT_EQ(widthRuler(20), "<------20 cols----->");
    EXPECT_EQ(cellWindowText("Page  1", 1, 16, HdrLayoutItem::kRight, false), std::string(9, ' ') + "Page  1");
    // The cell's three rows come first, two of them empty, and the ruler is a fourth line below
    // them. Left-aligned text gets no padding.
    EXPECT_EQ(cellWindowText("P", 3, 5, HdrLayoutItem::kLeft, true), "P\n\n\n<-5->") << "the ruler on the last line";
    EXPECT_EQ(lineRulerText(5), "^\n5\n|\n|\nv");
}

TEST(HeaderNumber, TheSectionNumberTakesTheFormItsCellHasRoomFor)
{
    struct Case {
        const char* number;
        // Stored with bit 0x80 set, so suffix 1 becomes 0x81 and is shown as 01.
        int suffix; // 0 none
        int width;
        bool expanded;
        const char* shown;
    };
    // Section 07 21 13.01 has 19 characters, so at width 16 the word shrinks to Sect, which gives
    // exactly 16. At 14 the digit pairs close up as well, giving 13. Spare room goes into extra
    // blanks after the word, as at width 20. For 07210 the word loses a letter at 12 and goes
    // altogether at 6.
    const Case cases[] = {
        {"072113", 0, 16, true, "Section 07 21 13"},   {"072113", 1, 16, true, "Sect 07 21 13.01"},
        {"072113", 1, 16, false, "Section 07211301"},  {"072113", 0, 20, true, "Section  07 21 13"},
        {"072113", 1, 14, true, "Sect 07211301"},      {"072113", 0, 14, true, "Sect  07 21 13"},
        {"07210", 0, 16, true, "Section   07210"},     {"07210", 0, 13, true, "Section 07210"},
        {"07210", 0, 12, true, "Sectio 07210"},        {"07210", 0, 6, true, "07210"},
    };
    for (const Case& c : cases) {
        SectionEntry e;
        setShortNumber(e, c.number);
        if (c.suffix)
            e.numberSuffix1 = static_cast<std::uint8_t>(0x80 | c.suffix);
        EXPECT_EQ(sectionNumberCellText(e, c.width, c.expanded), c.shown) << c.number << " in " << c.width;
    }
}

TEST(HeaderCells, TypeOneWrapsTheFamilyTitleShortOnItsFirstRow)
{
    HdrLayout l = standard(1);
    // Plain wrapping at 34 columns would put National Building Specification, 31 characters, on
    // the first row. Breaking before Specification gives rows of 17, 33 and 24 characters, which
    // fill the three rows there are.
    l.item(P).lastColumn = 34;
    HeaderFields f;
    f.projectName = masterFamilyTitle(false, 3, '\x0E') + " Hospital Wing Renovation";
    f.sectionTitle = "Cast-in-Place Concrete";
    f.number = "Section 03 30 00";
    f.page = "Page  1";
    f.date = "  2026-12-17";
    const auto cells = headerCellTexts(l, f);
    EXPECT_EQ(cells[0], "National Building\nSpecification Guide Master Series\nHospital Wing Renovation")
        << "without the shortening the first row would take Specification";
    EXPECT_EQ(cells[1], "Cast-in-Place Concrete");
    EXPECT_EQ(cells[2], "Section 03 30 00");
    EXPECT_EQ(cells[4], "2026-12-17");
    EXPECT_EQ(cells[5], "");
    f.projectName = "City Hall\x0E" "East Wing";
    EXPECT_EQ(headerCellTexts(l, f)[0], "City Hall\nEast Wing") << "lines that fit stay lines";
}

TEST(HeaderCells, TypeTwoProjectTitleRunsOnOverTheSecondLineItem)
{
    HdrLayout l = standard(2);
    l.rows = 4;
    // With rows 3 and 4 the second-line item keeps the last for its own text, which leaves row 3
    // free for the project title.
    l.item(P2).lastRow = 4;
    l.item(Page).lastRow = 4;
    HeaderFields f;
    // Hospital takes the single project row, 20 columns wide. The 54 characters after the break
    // fit the 64 columns of the row below.
    f.projectName = "Hospital\x0E" "East Wing Renovation and Expansion Project of the City";
    f.sectionTitle = "Cast-in-Place\x0E" "Concrete";
    f.secondLine = "Phase 2";
    const auto cells = headerCellTexts(l, f);
    EXPECT_EQ(cells[0], "Hospital\nEast Wing Renovation and Expansion Project of the City");
    EXPECT_EQ(cells[1], "Cast-in-Place Concrete") << "the title is always one paragraph";
    EXPECT_EQ(cells[5], "Phase 2");
    l.item(P2).lastRow = 3;
    l.item(Page).lastRow = 3;
    l.rows = 3;
    EXPECT_EQ(headerCellTexts(l, f)[0], "Hospital") << "never on the second line's last row";
}

TEST(HeaderStatus, CustomAndStandardLayoutsReadAsTheStatusPaneShowsThem)
{
    EXPECT_EQ(headerLayoutStatusText("Prj", standard(1), true),
              "Prj: 3x72; cols(rows): P:1-25(3); S:27-55(3); rest:57-72(S#:1 Pg:1 Dt:1)");
    EXPECT_EQ(headerLayoutStatusText("Sec", standard(2), true),
              "Sec: 3x72; Dt:1-49 S#:51-72 (1); P:1-20 S:22-72 (1); P2:1-64 Pg:66-72 (1)");
    // The layout is the same as above; the false flag alone switches to the short form, which
    // leaves out the row count of each item.
    EXPECT_EQ(headerLayoutStatusText("Prj", standard(1), false),
              "Prj: 3 ht; cols(default rows): P:1-25; S:27-55; rest:57-72");
    EXPECT_EQ(headerLayoutStatusText("Prj", standard(2), false),
              "Prj: 3 ht; cols(1 row each): Dt:1-49 S#:51-72; P:1-20 S:22-72; P2:1-64 Pg:66-72");
}

} // namespace
} // namespace tamrin
