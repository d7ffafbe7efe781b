// The sets the project-wide commands work on, and find over a set, on a
// store-made project.
#include "platform/StringCatalog.h"
#include "projectview/operations/FindTextRun.h"
#include "projectview/operations/SectionSets.h"
#include "store/settings/SYSIO.h"
#include "store/tests/StoreFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace tamrin {
namespace {

// Each test gets a fresh store with one empty project in slot; a test that needs sections calls
// buildProject, which leaves their codes in the members below for the expected sets.
class SectionSets : public testing::StoreFixture {
protected:
    void SetUp() override { ASSERT_EQ(store.createProject(3, slot, 0, 1, false, "", true), err::Ok); }

    // Stores one section and returns its code. The French flag is written to the stored record
    // afterwards, because the entry passed to addSectionBuffer has no language here. The EXPECT
    // lets a failed add run on, in which case the record is looked up with whatever code was left.
    codenum addEntry(const std::string& number, int sourceType, int level, bool french = false, int kind = 0,
                     std::uint8_t mask = 0)
    {
        SectionEntry e = entry(number, "Title " + number, sourceType, level);
        e.kind = kind;
        e.attributeMask = mask;
        codenum code = kNoSection;
        EXPECT_EQ(store.addSectionBuffer(slot, e, "src.mas", code, text(number), false, nullptr, 0), err::Ok);
        if (french)
            store.getSectionRecord(code).format.flags = FormatSettings::kValid | FormatSettings::kFrench;
        return code;
    }

    // English Edited and Section, French Edited, a structured master, a
    // removed section, an INVALID one, a required entry and external entries.
    void buildProject()
    {
        // The masks differ so that attribute tests can tell the sections apart: enEdited has bit 0
        // only, enSection bit 2 only, and frEdited has both, since 0x05 is 0x01 | 0x04. Changing
        // one changes the counts in AttributeNarrowingOfACollectedSet.
        enEdited = addEntry("031000", 0, 4, false, 0, 0x01);
        enSection = addEntry("032000", 0, 3, false, 0, 0x04);
        frEdited = addEntry("033000", 0, 4, true, 0, 0x05);
        master = addEntry("034000", 1, 0);
        removed = addEntry("035000", 0, 4);
        store.setSectionRetired(removed, nullptr);
        invalid = addEntry("036000", 0, 6);
        required = addEntry("037000", 0, 4);
        store.getSectionRecord(required).entry.requiredFlag = 1;
        // The two external entries share bit 0x08 and differ in the next one, 0x10 here against
        // 0x20 on reportEntry, so a choice of external entries can pick one without the other.
        exportEntry = addEntry("EXT01", 5, 7, false, 3, 0x08 | 0x10);
        reportEntry = addEntry("EXT02", 5, 7, false, 3, 0x08 | 0x20);
        SectionEntry& r = store.getSectionRecord(reportEntry).entry;
        r.attributeSet = r.attributeValues = 0x10 | 0x08;
    }

    // Reads the marks back from the store as plain codes. A collected entry carries more than the
    // code, so the low 16 bits are cut out, and the set makes the comparison independent of
    // collecting order.
    std::set<codenum> marked()
    {
        CodenumArray all;
        store.collectMarkedSections(slot, all, nullptr);
        std::set<codenum> codes;
        for (std::size_t i = 0; i < all.size(); ++i)
            codes.insert(static_cast<codenum>(all[i] & 0xFFFF));
        return codes;
    }

    int slot = 0;
    codenum enEdited = 0, enSection = 0, frEdited = 0, master = 0, removed = 0, invalid = 0, required = 0,
            exportEntry = 0, reportEntry = 0;
};

TEST_F(SectionSets, CollectSectionsByScopeLanguageAndExternalChoice)
{
    buildProject();
    // The scope may be given in either scopeA or scopeB with the other left at 0, and the table
    // uses both places. Language 1 is English, 2 French and 3 both.
    struct Case {
        const char* name;
        int scopeA, scopeB, external, language;
        std::set<codenum> expected;
    };
    // Plain scope takes the unstructured sections at any level, so the INVALID one is in; edited
    // scope leaves out enSection (level 3) and invalid (level 6). The removed section is in no
    // expected set, and external entries join only when the external choice asks for them.
    const Case cases[] = {
        {"plain English", kPlainScope, 0, 0, 1,
         {enEdited, enSection, invalid, required}},
        {"edited French", kEditedScope, 0, 0, 2, {frEdited}},
        {"edited both", 0, kEditedScope, 0, 3,
         {enEdited, frEdited, required}},
        {"structured", kStructuredScope, 0, 0, 1, {master}},
        // A language outside 1-3 counts as both; before, it marked nothing.
        {"language 0", kEditedScope, 0, 0, 0,
         {enEdited, frEdited, required}},
        {"language 7", kEditedScope, 0, 0, 7,
         {enEdited, frEdited, required}},
        {"export entries", 0, kEditedScope, 1, 3,
         {enEdited, frEdited, required, exportEntry}},
        {"report entries", 0, kEditedScope, 32, 3,
         {enEdited, frEdited, required, reportEntry}},
    };
    // The cases run on one store with no clearing in between, so each also shows that the marks of
    // the case before are gone: plain English marks four sections, and edited French must then
    // leave frEdited alone.
    for (const Case& c : cases) {
        const std::set<codenum>& want = c.expected;
        const int n = collectSections(store, slot, 0, c.scopeA, c.scopeB, c.external, nullptr, c.language);
        EXPECT_EQ(marked(), want) << c.name;
        EXPECT_EQ(n, static_cast<int>(want.size())) << c.name;
    }
    // A list: only listed sections of the language, the scope's filter left
    // aside, structured masters only in the structured scope.
    const std::vector<codenum> list{enSection, frEdited, master};
    // Of the three listed, frEdited falls to language 1 and master to the unstructured scope.
    // enSection stays although its level is not an edited one, because a list replaces the scope's
    // level filter.
    EXPECT_EQ(collectSections(store, slot, 0, kEditedScope, 0, 0, &list, 1), 1);
    EXPECT_EQ(marked(), std::set<codenum>{enSection});
    // With both languages and the structured scope nothing is filtered out, so unstructured
    // sections stay in a list even under that scope.
    EXPECT_EQ(collectSections(store, slot, 0, kStructuredScope, 0, 0, &list, 3), 3);
}

TEST_F(SectionSets, SelectedRowsMarkAndCollect)
{
    buildProject();
    const std::vector<codenum> selected{enEdited, master, required, exportEntry, invalid};
    // With both flags off, master, the required entry and the external entry are passed over,
    // which leaves two of the five selected.
    EXPECT_EQ(markSelectedSections(store, slot, selected, 0, false, false), 2);
    EXPECT_EQ(marked(), (std::set<codenum>{enEdited, invalid}));
    // Both flags on admit master and exportEntry. The required entry still gets no mark, so four
    // and not five.
    EXPECT_EQ(markSelectedSections(store, slot, selected, 0, true, true), 4);
    EXPECT_EQ(marked(), (std::set<codenum>{enEdited, master, exportEntry, invalid}));

    std::vector<codenum> out;
    // Collecting, unlike marking, takes the required entry. The first flag drops INVALID sections,
    // and the second, used below, also drops structured masters and external entries.
    EXPECT_EQ(collectSelectedSections(store, selected, true, false, &out), 4);
    EXPECT_EQ(out, (std::vector<codenum>{enEdited, master, required, exportEntry})) << "INVALID is not usable";
    out.clear();
    EXPECT_EQ(collectSelectedSections(store, selected, false, true, &out), 2);
    EXPECT_EQ(out, (std::vector<codenum>{enEdited, required}));
    // With no output vector the call only counts, and with both flags off all five selected rows
    // count.
    EXPECT_EQ(collectSelectedSections(store, selected, false, false, nullptr), 5);
}

TEST_F(SectionSets, AttributeNarrowingOfACollectedSet)
{
    buildProject();
    CodenumArray set(4);
    // The entries carry a value above the low 16 bits, as collected ones do, so the attribute
    // functions have to cut the code out before they look up a record.
    for (codenum c : {enEdited, enSection, frEdited, master})
        set.add((3u << 24) | c);
    EXPECT_EQ(countByAttribute(store, 0x01, set), 2);
    EXPECT_EQ(countByAttribute(store, 0x04, set), 2);
    // Bit 0 without bit 2: only the English Edited section goes; the rest close up.
    EXPECT_EQ(dropMarkedByAttribute(store, 0x01, 0x04, set), 1);
    // Four entries less enEdited leave enSection, frEdited and master at 0 to 2. frEdited has bit
    // 0 too but is kept, because it also has bit 2.
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(set[0] & 0xFFFF, enSection);
    EXPECT_EQ(set[2] & 0xFFFF, master);
    EXPECT_EQ(set[3], CodenumArray::kNone) << "the end mark follows the last entry";
    // Overwriting the entries with the end mark does not shorten the array: the size is kept apart
    // from the values and stays 3.
    set.fill(CodenumArray::kNone);
    EXPECT_EQ(set[0], CodenumArray::kNone);
    EXPECT_EQ(set.size(), 3u);

    store.clearSectionMarks(slot);
    EXPECT_EQ(firstMarkedWithAttribute(store, slot, 0x04), kNoSection);
    // Marked in the reverse of stored order on purpose. Both sections have bit 2, so getting
    // enSection shows that the order of marking does not decide.
    store.markSection(frEdited, 0, false);
    store.markSection(enSection, 0, false);
    EXPECT_EQ(firstMarkedWithAttribute(store, slot, 0x04), enSection) << "group and item order";
    // enEdited has bit 0 as well but carries no mark, so the search passes it by and ends at
    // frEdited.
    EXPECT_EQ(firstMarkedWithAttribute(store, slot, 0x01), frEdited);
}

// Stands in for the dialog and the search: it records what runFindText hands to each and answers
// from its own members. Recorded codes are appended, so a test assigns a new FakeFind before each
// further run.
class FakeFind final : public FindTextWork {
public:
    bool answer = true;
    FindTextSettings prepared;
    bool chooseScope = false;
    int scope = kPlainScope;
    std::vector<codenum> searched;
    FindTextSettings used;
    int language = 0;
    bool structured = false;

    bool runDialog(const FindTextSettings& p, bool, bool choose, FindTextSettings& chosen) override
    {
        prepared = p;
        chooseScope = choose;
        chosen = p;
        // A scope already set by the caller is kept; only an open one, 0, is filled in, as a
        // user's choice would be. That lets the structured-only run show that its scope was
        // forced.
        if (chosen.scope == 0)
            chosen.scope = scope;
        return answer;
    }
    int findTextInProject(int, const CodenumArray& sections, int count, const FindTextSettings& s, int lang,
                          bool so) override
    {
        // Reads count entries rather than the array's size, so a wrong count from the caller shows
        // up in searched.
        for (int i = 0; i < count; ++i)
            searched.push_back(static_cast<codenum>(sections[static_cast<std::size_t>(i)] & 0xFFFF));
        used = s;
        language = lang;
        structured = so;
        return 7;
    }
};

TEST_F(SectionSets, FindSearchesTheSelectionOrTheScope)
{
    buildProject();
    SYSIO settings;
    settings.settings.DefaultFiltertoPrivatePublic = 2;
    FakeFind work;
    // With a selection: the selected sections, whatever scope the dialog shows.
    FindTextRequest request{slot, true, true, 2, false, 2};
    // The request is for language 2, yet the English enSection is searched too, so a selection is
    // not narrowed by language either.
    EXPECT_EQ(runFindText(store, settings, request, {enSection, frEdited}, work), 2);
    EXPECT_EQ(work.searched, (std::vector<codenum>{enSection, frEdited}));
    EXPECT_FALSE(work.chooseScope);
    EXPECT_EQ(work.prepared.languageSelector, 2);
    EXPECT_EQ(work.prepared.spare[2], 2) << "the dialog shows the filter setting";
    EXPECT_EQ(work.used.replace, 1);
    EXPECT_EQ(work.used.readAsFrench, 1);
    EXPECT_EQ(work.used.privatePublicFilter, 2);
    EXPECT_EQ(settings.findText.replace, 1) << "the dialog's choice stays in the settings";
    // The status line takes the number of sections searched, 2, and the fake's fixed result, 7.
    EXPECT_EQ(capture.status.texts.back(), formatMessage(loadString(259), {"2", "7"}));

    // Without one: every section of the chosen scope and language.
    work = FakeFind{};
    work.scope = kEditedScope;
    request = {slot, false, false, 1, false};
    EXPECT_EQ(runFindText(store, settings, request, {}, work), 2);
    EXPECT_TRUE(work.chooseScope);
    EXPECT_EQ(work.searched, (std::vector<codenum>{enEdited, required}));
    // settings still holds the first run's choice, so this 0 shows that reading as French follows
    // the new request and is not carried over.
    EXPECT_EQ(work.used.readAsFrench, 0);

    // Structured only: the scope is forced to structured masters.
    work = FakeFind{};
    request = {slot, false, false, 3, true};
    EXPECT_EQ(runFindText(store, settings, request, {}, work), 1);
    // Had the scope reached the dialog as 0, the fake would have put its default kPlainScope there
    // and searched the wrong sections.
    EXPECT_EQ(work.prepared.scope, kStructuredScope);
    EXPECT_EQ(work.searched, std::vector<codenum>{master});
    EXPECT_TRUE(work.structured);

    // Cancel does nothing; an empty set is reported and not searched.
    work = FakeFind{};
    work.answer = false;
    EXPECT_EQ(runFindText(store, settings, {slot, false, false, 1, false}, {}, work), 0);
    EXPECT_TRUE(work.searched.empty());
    work = FakeFind{};
    int empty = 0;
    ASSERT_EQ(store.createProject(3, empty, 0, 1, false, "", true), err::Ok);
    // The notifier keeps earlier messages, so the check is for one more than before and not for a
    // total.
    const std::size_t shown = capture.notifier.shown.size();
    EXPECT_EQ(runFindText(store, settings, {empty, false, false, 1, false}, {}, work), 0);
    ASSERT_EQ(capture.notifier.shown.size(), shown + 1);
    EXPECT_EQ(capture.notifier.shown.back().text, loadString(257));
    EXPECT_TRUE(work.searched.empty());
}

} // namespace
} // namespace tamrin
