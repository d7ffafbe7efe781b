/*
 * Checks the text and data helpers below the user interface: code page conversion, the
 * two-language message catalog, SQLite statements and the registry of application objects. The
 * conversion tests go through all 256 byte values and use Qt's own UTF-8 output as a second
 * opinion. The catalog tests compare the English and French texts of a message with each other.
 * The interface language is shared state, so the test that changes it sets it back.
 */
#include "platform/AppSingletons.h"
#include "platform/CodePage1252Qt.h"
#include "platform/PrinterText.h"
#include "platform/PrivateTemp.h"
#include "platform/Sqlite.h"
#include "platform/StringCatalog.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

TEST(CodePage1252, EveryByteRoundTripsAndKnownPointsMap)
{
    for (int b = 0; b < 256; ++b) {
        const auto u = ansiToUnicode(static_cast<unsigned char>(b));
        EXPECT_EQ(unicodeToAnsi(u), static_cast<unsigned char>(b)) << b;
    }
    // Sample points that a round trip alone could not prove, since a wrong but reversible table
    // would pass it. Byte 0x80 is the euro sign, U+20AC, while 0x81 has no character in the code
    // page and keeps its own number.
    const std::pair<unsigned char, char16_t> known[] = {
        {0x80, 0x20AC}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x92, 0x2019}, {0x96, 0x2013}, {0x9F, 0x0178},
        {0x81, 0x0081}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}, {0x41, 0x0041},
    };
    for (const auto& [b, u] : known)
        EXPECT_EQ(ansiToUnicode(b), u) << int(b);
    // A character outside the code page gives no value, so the caller has to choose the
    // replacement.
    EXPECT_FALSE(unicodeToAnsi(0x4E2D));
    // The string begins with a zero byte, so the conversions must go by length and not stop at a
    // terminator.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8ToAnsi(ansiToUtf8(all)), all);
    EXPECT_EQ(qStringToAnsi(ansiToQString(all)), all);
}

// The UTF-8 of ANSI text is what Qt makes of its characters, for every byte
// alone and for bytes among runs of plain text.
TEST(CodePage1252, Utf8OfEveryByteAloneAndAmongText)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(ansiToUtf8(one), ansiToQString(one).toUtf8().toStdString()) << b;
        // Puts two plain letters before each byte, so the string switches 256 times between plain
        // text and a single byte, many of them outside ASCII.
        all += "ab" + one;
    }
    const std::string texts[] = {"", "plain", "caf\xE9 cr\x80me", all + "tail"};
    for (const std::string& text : texts)
        EXPECT_EQ(ansiToUtf8(text), ansiToQString(text).toUtf8().toStdString()) << text.size();
}

TEST(CodePage1252, BadUtf8BecomesReplacement)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\xC3\xA9", "\xE9"},           {"\xE2\x82\xAC", "\x80"},    {"\xC3", "?"},
        {"\xC0\x80", "??"},             {"\xED\xA0\x80", "???"},     {"\xF0\x9F\x98\x80", "?"},
        {"a\xFF" "b", "a?b"},           {"\xE4\xB8\xAD", "?"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(utf8ToAnsi(in), out);
}

TEST(StringCatalog, BothLanguagesHaveTheSamePlaceholders)
{
    for (int id : {104, 105, 113, 129, 130, 131, 132, 133, 134, 135, 137, 140, 160, 165, 166, 179, 180, 181, 182,
                   192, 193, 195, 202, 203, 204, 251, 61697, 61729, 61730, 61731, 61732, 61733, 61734}) {
        ASSERT_TRUE(catalogHas(id)) << id;
        const std::string en = catalogString(id, English), fr = catalogString(id, French);
        EXPECT_FALSE(en.empty());
        EXPECT_FALSE(fr.empty());
        // Compares whether a placeholder occurs, not how often or in which order, as a translation
        // may move or repeat it. One missing in a single language would lose its argument there.
        for (const char* ph : {"%1", "%2", "%3"})
            EXPECT_EQ(en.find(ph) == std::string::npos, fr.find(ph) == std::string::npos) << id << ph;
        EXPECT_EQ(std::count(en.begin(), en.end(), '\n'), std::count(fr.begin(), fr.end(), '\n')) << id;
    }
    EXPECT_EQ(catalogString(204, French), "Projet enregistr\xE9.") << "French held as ANSI bytes";
    // An unknown number still gives a text that can be shown and traced.
    EXPECT_EQ(catalogString(99999, English), "(message 99999)");
    setInterfaceLanguage(French);
    EXPECT_EQ(loadString(203), catalogString(203, French));
    // The language is kept outside this test, so tests that run later in the same process would
    // otherwise get French texts.
    setInterfaceLanguage(English);
}

TEST(StringCatalog, FormatMessage)
{
    EXPECT_EQ(formatMessage("%1 of %2: %1", {"a", "b"}), "a of b: a");
    // A placeholder without an argument stays as written, and so does a percent sign with no digit
    // behind it.
    EXPECT_EQ(formatMessage("%3 and 100%", {"x"}), "%3 and 100%");
    EXPECT_EQ(formatMessage("%1", {"%2"}), "%2") << "arguments are not expanded again";
}

TEST(Sqlite, ParametersAreBoundNeverSpliced)
{
    SqliteDatabase db;
    ASSERT_EQ(db.open(privateTempFolder() + "/t.db", SqliteDatabase::Mode::Create), 0);
    ASSERT_EQ(db.execute("CREATE TABLE Titles (Code TEXT, Title TEXT, N INTEGER)"), 0);
    // Pasted into the statement, this would close the text literal and drop the table. Bound as a
    // parameter, it must come back unchanged.
    const std::string hostile = "x'); DROP TABLE Titles; --";
    auto ins = db.prepare("INSERT INTO Titles VALUES (?1, ?2, ?3)");
    ASSERT_TRUE(ins.isValid());
    ins.bindText(1, "01");
    ins.bindText(2, hostile);
    ins.bindInt(3, 7);
    EXPECT_EQ(ins.step(), SqliteStatement::Step::Done);
    // SQLite takes new bindings on a stepped statement just after a reset, so the order is reset,
    // bind, step.
    ins.reset();
    ins.bindText(1, "02");
    ins.bindNull(2);
    ins.bindInt(3, -1);
    EXPECT_EQ(ins.step(), SqliteStatement::Step::Done);

    auto q = db.prepare("SELECT Title, N FROM Titles WHERE Code = ?1");
    q.bindText(1, "01");
    ASSERT_EQ(q.step(), SqliteStatement::Step::Row);
    EXPECT_EQ(q.columnText(0), hostile);
    EXPECT_EQ(q.columnInt(1), 7);
    EXPECT_EQ(q.step(), SqliteStatement::Step::Done);
    q.reset();
    q.bindText(1, "02");
    ASSERT_EQ(q.step(), SqliteStatement::Step::Row);
    EXPECT_TRUE(q.columnIsNull(0));

    EXPECT_FALSE(db.prepare("SELECT * FROM NoSuchTable").isValid());
    EXPECT_NE(db.errorMessage().find("NoSuchTable"), std::string::npos);
    SqliteDatabase missing;
    // Read-only mode must not create the file, so opening one that is not there fails.
    EXPECT_NE(missing.open(privateTempFolder() + "/absent.db", SqliteDatabase::Mode::ReadOnly), 0);
    EXPECT_FALSE(missing.isOpen());
}

// A type of this test's own, so nothing else can have registered an object for it.
struct Thing {
    int n;
};

TEST(Services, NullPrinterAndSingletonRegistry)
{
    EXPECT_EQ(printerText().printerTextWidth(660, 11, "Courier New"), -1);
    EXPECT_EQ(appSingleton<Thing>(), nullptr);
    Thing t{3};
    {
        // The registry hands back this same address, so t is declared outside the block and
        // outlives the registration.
        ScopedAppSingleton<Thing> scope(&t);
        ASSERT_EQ(appSingleton<Thing>(), &t);
    }
    EXPECT_EQ(appSingleton<Thing>(), nullptr);
}

} // namespace
} // namespace tamrin
