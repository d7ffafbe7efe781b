// The page-format and paragraph-format pages' values, run under a French
// locale (the CTest entry sets LC_ALL=fr_FR.UTF-8): inch texts read with a
// point whatever the locale says.
#include "SheetTestSupport.h"

#include "shell/sheets/Hundredths.h"
#include "shell/texts/LanguageTexts.h"
#include "shell/sheets/ProjectPPPageFormat.h"
#include "shell/sheets/ProjectPPHeader.h"
#include "store/project/LocNumberSuffix.h"
#include "shell/sheets/ProjectPPListOfContents.h"
#include "shell/sheets/ProjectPPParaFormat.h"
#include "platform/testing/CapturingServices.h"

#include <fstream>
#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <optional>

namespace tamrin::testing {
namespace {

// Checks how the sheet's pages turn typed text into stored project values and which values they
// leave alone. Each test loads a page from the store, edits its public fields and applies it
// through a context, then reads the project head, the section records and the change mark.
// Sections that carry an override flag must keep their own value while the others follow the
// project. Everything runs with a comma as the C library's decimal sign, so a page that read
// numbers through the locale would fail.
class ProjectPages : public SheetProject {
protected:
    void SetUp() override
    {
        // Never skipped: without the locale the test would prove nothing.
        const char* locale = std::setlocale(LC_ALL, "");
        ASSERT_NE(locale, nullptr) << "the French locale fr_FR.UTF-8 is missing (scripts/deps.sh makes it)";
        ASSERT_NE(std::string(locale).find("fr_FR"), std::string::npos) << locale;
        // Proves that the numeric part of the locale is active as well, not just its name. If
        // strtod stopped at the comma it would return 6, and the tests below would no longer show
        // that the pages ignore the locale.
        ASSERT_EQ(std::strtod("6,5", nullptr), 6.5) << "the C library reads numbers the French way";
        installLanguagePack(LanguagePack::Main);
        SheetProject::SetUp();
    }
    // The locale belongs to the whole process, so it is put back for whatever test runs next.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(ProjectPages, TextToHundredthsWithoutTheLocale)
{
    // 0.29 guards against truncating a binary product: 0.29 * 100 comes out just below 29 and
    // would be cut to 28. Digits after the second decimal are dropped, so 6.605 gives 660. The
    // whole text must be a plain number, hence no value for 6,60 or 1e2. The range is not checked
    // here: -1 and 400 convert, and the page refuses them later.
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"0.29", 29}, {"6.6", 660}, {"6.60", 660}, {"6.605", 660}, {" 0.25 ", 25}, {"327.67", 32767},
        {"abc", std::nullopt}, {"6,60", std::nullopt}, {"", std::nullopt}, {"1e2", std::nullopt},
        {"-1", -100}, {"400", 40000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textToHundredths(c.text), c.value) << c.text;
    EXPECT_EQ(hundredthsText(660, 4), "6.60");
    EXPECT_EQ(hundredthsText(25, 3), "0.25");
}

TEST_F(ProjectPages, OkNamesTheFieldOutsideItsRange)
{
    ProjectPPPageFormat page;
    page.load(store, slot, 72);
    EXPECT_EQ(page.widthText, "6.60");
    EXPECT_FALSE(page.invalidField());
    // The width runs from 0.01 to 327.67, that is 1 to 32767 hundredths, so 327.68 is one too
    // many. A margin may also be 0, but not negative.
    const struct {
        int field; // 0 width, 1-4 margins
        const char* text;
        bool accepted;
    } cases[] = {
        {0, "abc", false}, {0, "-1", false}, {0, "400", false}, {0, "0", false}, {0, "327.68", false},
        {0, "0.01", true}, {0, "327.67", true}, {1, "0", true}, {2, "-0.5", false}, {4, "327.68", false},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy of the valid page, so the field reported can only be
        // the one changed here.
        ProjectPPPageFormat p = page;
        (c.field == 0 ? p.widthText : p.marginTexts[static_cast<std::size_t>(c.field - 1)]) = c.text;
        const auto field = p.invalidField();
        EXPECT_EQ(!field, c.accepted) << c.field << " " << c.text;
        if (field) {
            EXPECT_EQ(*field, pageFormatLabel(c.field));
        }
    }
}

TEST_F(ProjectPages, WidthAndMarginsStoreOnlyWhatChanged)
{
    SheetContext ctx = context();
    ProjectPPPageFormat page;
    page.load(store, slot, 72);
    page.widthText = "6.60";
    EXPECT_EQ(page.apply(ctx), 0);
    EXPECT_EQ(header().headerChanged, 0);

    // Gives section 1 a width of its own, so that the later change to 5.94 has one section that
    // must not follow.
    record(1).format.flags |= FormatSettings::kValid | FormatSettings::kOverrideWidth;
    page.widthText = "6.605";
    page.marginTexts = {"0.5", "0.75", "1", "0"};
    // The result is 0 although the four margins are stored just after this: it answers for the
    // width, not for the margins.
    EXPECT_EQ(page.apply(ctx), 0) << "6.605 reads as the stored 660";
    EXPECT_EQ(head().margins, (std::array<std::uint16_t, 4>{50, 75, 100, 0}));
    page.widthText = "5.94";
    EXPECT_EQ(page.apply(ctx), 1);
    EXPECT_EQ(head().format.width, 594);
    EXPECT_EQ(record(0).format.width, 594);
    EXPECT_NE(record(1).format.width, 594) << "a section with its own width keeps it";
    // No command holds the project any more, so apply has given its lock back.
    EXPECT_EQ(chk.heldCommand(slot), 0);
}

TEST_F(ProjectPages, IndentTablesAreRecognisedWithoutLevelNine)
{
    IndentTable rix = standardIndentTable(IndentFormat::Rix);
    IndentTable csc = standardIndentTable(IndentFormat::Csc);
    EXPECT_EQ(recognizeIndentTable(rix), IndentFormat::Rix);
    EXPECT_EQ(recognizeIndentTable(csc), IndentFormat::Csc);
    // The indent of level n stands at index n + 1, so level 9 is at 10. It takes no part in the
    // comparison, and even a changed value leaves the table recognised.
    rix[10] = 99; // level 9
    csc[10] = 1;
    EXPECT_EQ(recognizeIndentTable(rix), IndentFormat::Rix);
    EXPECT_EQ(recognizeIndentTable(csc), IndentFormat::Csc);
    // Level 8 is the last indent compared; one different value there makes the table a custom one.
    rix[9] = 99; // level 8
    EXPECT_EQ(recognizeIndentTable(rix), IndentFormat::Custom);
    csc[16] = 0x10; // spacing of level 2
    EXPECT_EQ(recognizeIndentTable(csc), IndentFormat::Custom);
}

TEST_F(ProjectPages, CscButtonAndOkStoreTheTableInEverySectionThatFollows)
{
    record(2).format.flags |= FormatSettings::kValid | FormatSettings::kOverrideTabs;
    // Section 2 has just been marked as keeping its own tabs. Its table is saved here to show
    // afterwards that the project's table did not reach it.
    const IndentTable own = indentTableOf(record(2).format);
    SheetContext ctx = context();
    ProjectPPParaFormat page;
    page.load(store, slot);
    page.showTable(standardIndentTable(IndentFormat::Csc));
    EXPECT_EQ(page.apply(ctx), 1);
    const IndentTable stored = indentTableOf(head().format);
    EXPECT_EQ(stored[1], 2);
    // Indents rise by five columns per level: level 1 is 5 at index 2, level 9 is 45 at index 10.
    for (int level = 1; level <= 9; ++level)
        EXPECT_EQ(stored[static_cast<std::size_t>(1 + level)], level * 5) << level;
    EXPECT_EQ((std::array<std::uint8_t, 4>{stored[11], stored[12], stored[13], stored[14]}),
              (std::array<std::uint8_t, 4>{67, 72, 77, 82}));
    EXPECT_EQ(indentTableOf(record(0).format), stored);
    EXPECT_EQ(indentTableOf(record(2).format), own);

    // The same again stores nothing.
    header().headerChanged = 0;
    // The page still shows the table that was just stored, so apply finds no difference and must
    // leave the change mark at 0.
    EXPECT_EQ(page.apply(ctx), 0);
    EXPECT_EQ(header().headerChanged, 0);
}

TEST_F(ProjectPages, SpacingHalvesKeepTheirOwnBits)
{
    ProjectPPParaFormat page;
    page.load(store, slot);
    page.numbers[ProjectPPParaFormat::kHighSpacing] = " 2";
    page.numbers[ProjectPPParaFormat::kLowSpacing] = "17"; // too large: its four bits only
    page.numbers[ProjectPPParaFormat::kLevels] = "abc";    // not a number: 0
    const IndentTable t = page.readTable(standardIndentTable(IndentFormat::Rix));
    // Two spacings share one byte. The 2 fills the upper four bits; 17 is 0x11, of which the lower
    // four bits leave 1, so the byte is 0x21 and the large value does not spill into its
    // neighbour.
    EXPECT_EQ(t[15], 0x21);
    EXPECT_EQ(t[2], 0);
}

TEST_F(ProjectPages, HeaderTypeSwitchKeepsTheOtherLayoutInItsWord)
{
    const HdrLayout own = giveOwnLayout(80);
    // Answers no to whatever question apply asks, so no offered change is accepted on the way.
    auto never = [](const std::string&) { return false; };
    SheetContext ctx = context();
    // Goes to type 2 and back to 1, with a fresh page loaded each time from what the last round
    // stored.
    for (int type : {2, 1}) {
        ProjectPPHeader page;
        page.load(store, slot);
        page.selectedType = type;
        EXPECT_EQ(page.apply(ctx, messages, never), 1) << type;
        EXPECT_EQ(head().headerStyleBits(), type);
        EXPECT_EQ(head().layout.layoutType > 1 ? 2 : 1, type);
        EXPECT_TRUE(messages.saw("close header window"));
    }
    EXPECT_EQ(head().customLayout, 1);
    // After the round trip all five items must have their old columns, so switching the type has
    // not replaced the project's own layout with a default one.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(head().layout.item(n).firstColumn, own.item(n).firstColumn) << n;
        EXPECT_EQ(head().layout.item(n).lastColumn, own.item(n).lastColumn) << n;
    }
    EXPECT_EQ(chk.heldCommand(slot), 0);
}

TEST_F(ProjectPages, ResettingAWideCustomHeaderOffersItsWidth)
{
    giveOwnLayout(80);
    record(1).format.flags |= FormatSettings::kValid | FormatSettings::kOverrideWidth;
    std::string asked;
    SheetContext ctx = context();
    ProjectPPHeader page;
    page.load(store, slot);
    ASSERT_TRUE(page.resetEnabled());
    // Only notes the wish; the layout is reset when the page is applied.
    page.requestReset();
    // The callback keeps the question's text and says yes. Accepting stores the offered 5.94 as
    // 594 in the project and in section 0, while section 1 keeps the width it overrides.
    EXPECT_EQ(page.apply(ctx, messages, [&](const std::string& q) {
        asked = q;
        return true;
    }), 0);
    EXPECT_NE(asked.find("5.94"), std::string::npos) << asked;
    EXPECT_EQ(head().format.width, 594);
    EXPECT_EQ(record(0).format.width, 594);
    EXPECT_NE(record(1).format.width, 594);
    EXPECT_EQ(head().customLayout, 0);
    EXPECT_EQ(offeredDocumentWidth(660, 0), 0) << "a layout without a width offers nothing";
}

TEST_F(ProjectPages, NumberSuffix)
{
    SheetContext ctx = context();
    ProjectPPListOfContents page;
    for (int form : {0, 3}) {
        page.load(store, slot, form);
        EXPECT_EQ(page.suffix, "111") << "shown while nothing is stored, form " << form;
    }
    page.load(store, slot, 1);
    EXPECT_EQ(page.suffix, "000");
    page.suffix = "7";
    page.apply(ctx);
    // The suffix is stored as three digits, so a typed 7 is filled up with zeros to 007.
    EXPECT_EQ(std::string(head().locSuffix.data()), "007");
    EXPECT_EQ(header().headerChanged, 1);

    header().headerChanged = 0;
    setLOCNumberSuffix(store, slot, "7");
    page.suffix = "007";
    page.apply(ctx);
    EXPECT_EQ(std::string(head().locSuffix.data()), "007");
    EXPECT_EQ(header().headerChanged, 0) << "the same number is no change";
    // A negative number, letters, a fourth digit and an empty field are all refused.
    for (const char* bad : {"-5", "abc", "1000", ""}) {
        page.suffix = bad;
        EXPECT_FALSE(page.suffixValid()) << bad;
    }
}

TEST_F(ProjectPages, EmbeddedTexts)
{
    fakes::ScopedCapture capture;
    const std::string big = folder.path() + "/top.txt";
    // 9000 characters are more than the 8000 a text may hold. The page reports the limit but still
    // takes the file, and the stored text is its first 8000 characters.
    std::ofstream(big, std::ios::binary) << std::string(9000, 'x');
    const std::string empty = folder.path() + "/empty.txt";
    std::ofstream(empty, std::ios::binary).flush();
    SheetContext ctx = context();
    ProjectPPListOfContents page;
    page.load(store, slot, 1);
    EXPECT_NE(page.chooseFile(ProjectPPListOfContents::kTop, big).find("8000"), std::string::npos);
    page.apply(ctx);
    const codenum first = store.findSectionOfKind(slot, 1);
    ASSERT_FALSE(isNoSection(first));
    std::string name, text;
    ASSERT_EQ(store.readStoredText(first, RixPIO::kReadTextOnly, FormatSettings::makeDefault(), &name, &text, nullptr),
              err::Ok);
    EXPECT_EQ(name, big);
    EXPECT_EQ(text, std::string(8000, 'x'));

    // The same file again keeps its section.
    page.load(store, slot, 1);
    EXPECT_EQ(page.texts[0].name, big);
    page.chooseFile(ProjectPPListOfContents::kTop, big);
    page.apply(ctx);
    // The same section code shows that applying an unchanged text did not retire the section and
    // add another.
    EXPECT_EQ(store.findSectionOfKind(slot, 1), first);

    // A folder or a FIFO in place of a file is refused without waiting.
    const std::string fifo = folder.path() + "/fifo.txt";
    // Opening a FIFO for reading normally blocks until a writer appears. None ever does here, so a
    // page that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& notAFile : {folder.path(), fifo}) {
        EXPECT_NE(page.chooseFile(ProjectPPListOfContents::kBottom, notAFile).find("could not be read"), std::string::npos);
        EXPECT_FALSE(page.texts[ProjectPPListOfContents::kBottom].buffer) << notAFile;
    }

    // An empty file cannot be added: the text the project had stays.
    EXPECT_FALSE(page.chooseFile(ProjectPPListOfContents::kTop, empty).empty());
    page.apply(ctx);
    EXPECT_EQ(store.findSectionOfKind(slot, 1), first);
    // The refused file must not cost the project its old text: the section is still found under
    // the same code and is not retired.
    EXPECT_FALSE(store.isRetired(first));
    ASSERT_FALSE(capture.notifier.shown.empty());
    EXPECT_NE(capture.notifier.shown.back().text.find("Creating new file"), std::string::npos);
    EXPECT_EQ(chk.heldCommand(slot), 0);
}

} // namespace
} // namespace tamrin::testing
