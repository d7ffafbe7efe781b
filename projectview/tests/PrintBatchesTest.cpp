// The batches of a print run and the print-all file the editor reads back.
#include "editor/text/SeriesFile.h"
#include "platform/AtomicFile.h"
#include "platform/PrivateTemp.h"
#include "projectview/printing/PrintAllFile.h"
#include "projectview/printing/PrintBatches.h"
#include "projectview/printing/PrintRangeRules.h"
#include "store/project/EditRequest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tamrin {
namespace {

// Checks three steps of printing on their own: splitting chosen sections into named batches,
// writing a batch into a print-all file and reading it back, and keeping the range form
// consistent. Each item packs a division key above a 24-bit code, so item(3, 0x101) is 0x03000101,
// and the batch maker takes both from that one word. The form tests change a plain form value, ask
// afterwards which controls are live, and finally let the entry be written into an edit request.
std::uint32_t item(int key, codenum code) { return static_cast<std::uint32_t>(key) << 24 | code; }

// Keys up to 48 give two digits and 49 starts the letters, so 55 is the seventh letter, G. Key 56
// breaks the sequence and gives Z instead of H, and from 57 on the name is XXX.
TEST(PrintBatches, DivisionsGiveNamedBatchesAndHighNumbersPrintUnderXXX)
{
    struct Case { int key; const char* name; };
    for (const Case c : {Case{0, "DIV_00"}, Case{3, "DIV_03"}, Case{48, "DIV_48"}, Case{49, "DIV_A"},
                         Case{55, "DIV_G"}, Case{56, "DIV_Z"}, Case{57, "XXX"}, Case{58, "XXX"}, Case{99, "XXX"}})
        EXPECT_EQ(printBatchName(c.key), c.name) << c.key;

    const std::vector<std::uint32_t> items = {item(3, 0x101), item(3, 0x102), item(9, 0x103), item(49, 0x104),
                                              item(58, 0x105), item(99, 0x106)};
    // Six items give four batches: the two with key 3 share one, and keys 58 and 99 share another
    // because both are named XXX, though their keys differ. Within a batch the codes keep the
    // order of the items.
    const std::vector<PrintBatch> batches = makePrintBatches(items, 3);
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].name, "DIV_03");
    EXPECT_EQ(batches[0].codes, (std::vector<codenum>{0x101, 0x102}));
    EXPECT_EQ(batches[1].name, "DIV_09");
    EXPECT_EQ(batches[2].name, "DIV_A");
    EXPECT_EQ(batches[3].name, "XXX");
    EXPECT_EQ(batches[3].codes, (std::vector<codenum>{0x105, 0x106})) << "99999 is printed, under XXX";

    // Only mode 3 splits by division. The other two modes give a single batch with an empty name,
    // whatever the keys are.
    for (int mode : {1, 2}) {
        const std::vector<PrintBatch> one = makePrintBatches(items, mode);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_TRUE(one[0].name.empty());
        EXPECT_EQ(one[0].codes.size(), items.size());
    }
    // No items means no batch at all, so a caller never gets an empty one to print.
    EXPECT_TRUE(makePrintBatches({}, 3).empty());
}

TEST(PrintAllFile, TheTableHoldsTheSectionsWrittenAndTheEditorReadsThemBack)
{
    PrintAllFile file;
    EXPECT_TRUE(file.empty());
    // The literal is split after \x01 because the f of "first" is a hex digit and would otherwise
    // be read as part of the escape.
    file.add(0x101, "\x01" "first section\r\n");
    file.add(0x102, ""); // an external section or one without text
    file.add(0x103, "\x01" "third section\r\n");
    // Code 0x102 was added with empty text and must leave no trace here, since the codes and the
    // documents are matched by position.
    EXPECT_EQ(file.seriesCodes(), (std::vector<std::uint16_t>{0x101, 0x103}));
    const std::string bytes = file.bytes();
    const auto documents = readSeriesDocuments(bytes);
    ASSERT_TRUE(documents);
    ASSERT_EQ(documents->size(), 2u) << "no entry is left for the section without text";
    EXPECT_EQ((*documents)[0], "\x01" "first section\r\n");
    EXPECT_EQ((*documents)[1], "\x01" "third section\r\n");

    const std::string path = file.writeTemporary();
    ASSERT_FALSE(path.empty());
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(path.rfind(privateTempFolder(), 0), 0u) << "in the private folder, not a shared one";
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask 077 covers the group and other permission bits; none may be set on a file that
    // holds the user's text.
    EXPECT_EQ(st.st_mode & 077, 0u);
    std::string written;
    ASSERT_EQ(readWholeFile(path, written, 1 << 20), 0);
    EXPECT_EQ(written, bytes);
    ::unlink(path.c_str());
}

} // namespace
} // namespace tamrin

namespace tamrin {
namespace {

TEST(PrintRangeRules, ChoicesKeepTheDialogConsistent)
{
    PrintRangeForm form;
    // The result is a snapshot of the form at this moment, so it has to be asked for again after
    // each change below.
    PrintRangeLive live = printRangeLive(form);
    EXPECT_FALSE(live.externals) << "one batch drops external sections";
    EXPECT_FALSE(live.pause);
    EXPECT_TRUE(live.contents);

    form.externals = true;
    // Mode 2 prints section by section and is the one mode here that keeps the externals box. The
    // box was ticked beforehand to show that entering mode 2 does not clear it.
    choosePrintMode(form, 2);
    EXPECT_TRUE(form.externals);
    live = printRangeLive(form);
    EXPECT_TRUE(live.externals);
    EXPECT_TRUE(live.pause);
    choosePrintMode(form, 3);
    EXPECT_FALSE(form.externals) << "leaving one-by-one clears it";
    EXPECT_FALSE(printRangeLive(form).externals);
    EXPECT_TRUE(printRangeLive(form).pause);

    form.contents = true;
    // Choice 3 works with one batch only: it forces mode 1, clears the contents box and disables
    // the other two modes. The arrays count from 0, so modes[1] and modes[2] stand for modes 2 and
    // 3.
    choosePrintChoice(form, 3);
    EXPECT_EQ(form.mode, 1);
    EXPECT_FALSE(form.contents);
    live = printRangeLive(form);
    EXPECT_TRUE(live.infoLines);
    EXPECT_FALSE(live.contents);
    EXPECT_FALSE(live.modes[1]);
    EXPECT_FALSE(live.modes[2]);
    choosePrintChoice(form, 2);
    live = printRangeLive(form);
    EXPECT_FALSE(live.infoLines);
    EXPECT_TRUE(live.modes[1] && live.modes[2] && live.contents);

    // The division form has neither structured masters nor division batches.
    form.language = 4;
    live = printRangeLive(form);
    EXPECT_FALSE(live.choices[2]);
    EXPECT_FALSE(live.modes[2]);
    // Without options only the page range and the pause are offered.
    form = PrintRangeForm{};
    // The form was reset first, so language 4 and the earlier choices cannot be what switches
    // these controls off.
    form.withOptions = false;
    live = printRangeLive(form);
    EXPECT_FALSE(live.modes[0] || live.choices[0] || live.separatorPages || live.contents);
}

TEST(PrintRangeRules, CaptionsAndWhatOkHandsOn)
{
    EXPECT_EQ(printRangeCaption("Print Sections", 1, false), "Print English Sections");
    EXPECT_EQ(printRangeCaption("Print Sections", 2, false), "Print French Sections");
    // The French caption gets a phrase at its end, while the English one gets a word in the
    // middle. The literal is split because the a after \xE7 is a hex digit.
    EXPECT_EQ(printRangeCaption("Imprimer les sections", 2, true), "Imprimer les sections en fran\xE7" "ais");
    EXPECT_EQ(printRangeCaption("Print Sections", 4, false), "Print Sections");

    struct Case { bool all; const char* from; const char* to; int pause; int fromPage, toPage, pauseSeconds; };
    // Pages are held to 0 to 999: 1200 gives 999, -4 gives 0, and 99999999999 gives 999 although
    // it does not fit an int. Text without a number gives 0. A pause out of range becomes 0 and
    // not the nearest limit, as 12 shows. With all pages chosen, the typed 5 and 7 are ignored.
    const Case cases[] = {
        {true, "5", "7", 3, 1, 999, 3},      {false, "5", "7", 9, 5, 7, 9},
        {false, "0", "1200", 12, 0, 999, 0}, {false, "-4", "x", -1, 0, 0, 0},
        {false, "99999999999", "", 0, 999, 0, 0},
    };
    for (const Case& c : cases) {
        PrintRangeEntry entry;
        entry.allPages = c.all;
        entry.from = c.from;
        entry.to = c.to;
        entry.pause = c.pause;
        entry.separatorPages = entry.floatingFooter = true;
        EditRequest request;
        applyPrintRange(entry, true, request);
        EXPECT_EQ(request.fromPage, c.fromPage) << c.from;
        EXPECT_EQ(request.toPage, c.toPage) << c.to;
        EXPECT_EQ(request.pauseSeconds, c.pauseSeconds) << c.pause;
        EXPECT_EQ(request.separatorPages, 1);
        EXPECT_EQ(request.floatingFooter, 1);
        // The same request is used again with its separator flag still 1, so the 0 below proves
        // that the field is overwritten and not just left alone.
        applyPrintRange(entry, false, request);
        EXPECT_EQ(request.separatorPages, 0) << "separator pages come with the options only";
    }
}

} // namespace
} // namespace tamrin
