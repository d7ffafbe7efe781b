/*
 * Looks up technical standards by organization code and number in the [Standards] table, and
 * rebuilds that table's lookup fields. A lookup parses the designation, tries three number columns
 * in turn, and picks the newest row with the key it found. index_ says which number column is
 * compared and current_ holds the last row found, so both depend on the latest calls. Prepared
 * statements and index checks are kept until closeSet. The rebuild decides everything in memory,
 * then copies the file and writes the changes in one transaction.
 */
#include "sectiontext/databases/TechStandardsSet.h"

#include "platform/CodePage1252.h"
#include "platform/KnownFolders.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "sectiontext/lineformat/AnsiCase.h"
#include "sectiontext/util/BlankTrim.h"
#include "sectiontext/util/FileUtils.h"
#include "sectiontext/databases/ReferenceDatabase.h"
#include "sectiontext/standards/StandardDesignation.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>

namespace tamrin {
namespace {

// readRow takes the columns by position, so both must change together. The blank at the end is
// needed because WHERE or ORDER BY is appended directly.
constexpr const char* kSelect =
    "SELECT rowid, [PRD_ID], [DOC_NO], [DOC_TYPE], [DOC_NMBR], [EDITION], [DOC_REVN], [DOC_DUP], [DOC_EDTN], "
    "[DOC_SUFX], [DOC_LANG], [DOC_NMBR_ALT1], [DOC_NMBR_ALT2], [TITLE], [TITLE_ALT] FROM [Standards] ";

TechStandardRow readRow(const SqliteStatement& q)
{
    TechStandardRow r;
    r.rowid = q.columnInt(0);
    r.productId = q.columnDouble(1);
    r.docNo = utf8ToAnsi(q.columnText(2));
    r.docType = utf8ToAnsi(q.columnText(3));
    r.docNumber = utf8ToAnsi(q.columnText(4));
    if (!q.columnIsNull(5))
        r.edition = q.columnText(5);
    r.revision = utf8ToAnsi(q.columnText(6));
    r.duplicate = q.columnInt(7) != 0;
    r.editionText = utf8ToAnsi(q.columnText(8));
    r.suffix = utf8ToAnsi(q.columnText(9));
    r.language = utf8ToAnsi(q.columnText(10));
    r.alt1 = utf8ToAnsi(q.columnText(11));
    r.alt2 = utf8ToAnsi(q.columnText(12));
    r.title = utf8ToAnsi(q.columnText(13));
    r.titleAlt = utf8ToAnsi(q.columnText(14));
    return r;
}

// The number column an index orders by.
const char* numberColumn(CDAOTechStandardsSet::Index index)
{
    switch (index) {
    case CDAOTechStandardsSet::Index::StdAlt1: return "[DOC_NMBR_ALT1]";
    case CDAOTechStandardsSet::Index::StdAlt2: return "[DOC_NMBR_ALT2]";
    default: return "[DOC_NMBR]";
    }
}

const std::string& rowNumber(const TechStandardRow& r, CDAOTechStandardsSet::Index index)
{
    switch (index) {
    case CDAOTechStandardsSet::Index::StdAlt1: return r.alt1;
    case CDAOTechStandardsSet::Index::StdAlt2: return r.alt2;
    default: return r.docNumber;
    }
}

// The low byte as three digits, the form in which [DOC_TYPE] is compared: 3 gives "003", 67 gives
// "067", and 259 gives "003" again.
std::string typeKey(int code)
{
    char key[8];
    std::snprintf(key, sizeof key, "%3.3d", code & 0xFF);
    return key;
}

// "%4.4d" of a stored date's year; empty when there is none.
std::string yearOf(const std::optional<std::string>& date)
{
    if (!date || date->size() < 4)
        return {};
    int year = 0;
    const auto [end, ec] = std::from_chars(date->data(), date->data() + 4, year);
    // The first four characters must form the number completely: "1998-05-01" gives "1998", while
    // "12/05/1998" stops after "12" and gives nothing.
    if (ec != std::errc() || end != date->data() + 4)
        return {};
    char text[8];
    std::snprintf(text, sizeof text, "%4.4d", year);
    return text;
}

// The search starts again from the front after each removal, so a match formed by joining the
// remains goes too: "<b<br>r>" ends up empty. An empty search text would never let the loop end.
void eraseAll(std::string& text, std::string_view what)
{
    for (std::size_t at; (at = text.find(what)) != std::string::npos;)
        text.erase(at, what.size());
}

std::string withoutQuotes(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

bool hasAccent(const std::string& title)
{
    // é è à â ê ç ô ï É in Windows-1252.
    return title.find_first_of("\xE9\xE8\xE0\xE2\xEA\xE7\xF4\xEF\xC9") != std::string::npos;
}

bool contains(const std::string& text, std::string_view what)
{
    return text.find(what) != std::string::npos;
}

std::string frenchTestLanguage(const std::string& title)
{
    return isFrenchStandardTitle(title) ? "F" : "E";
}

} // namespace

bool isFrenchStandardTitle(const std::string& title)
{
    if (hasAccent(title))
        return true;
    static constexpr std::string_view kWords[] = {
        " du ", " Du ", " de ", " De ", " d'", " et ", " &e", " &a", " Et ", " en ", " En ", " au ", " ou ",
        " Ou ", " la ", " les ", " un ", " une ", " par ", " Par ", " des ", " sans ", " avec ", " aux ", "Tapis ",
        "erie "};
    // Only the first place of a word is looked at, and the very start of the title does not count.
    // "Tapis de sol" has "Tapis " at 0, which is passed over, but " de " at 5 makes it French.
    for (std::string_view w : kWords) {
        const std::size_t at = title.find(w);
        if (at != std::string::npos && at > 0)
            return true;
    }
    // The ending counts as French except in titles with "ntique " or "unique ": "Plastique rigide"
    // passes with the ending at 5, "Antique finish" does not.
    const std::size_t ique = title.find("ique ");
    return ique != std::string::npos && ique > 0 && !contains(title, "ntique ") && !contains(title, "unique ");
}

bool isBilingualStandardTitle(const std::string& title)
{
    return contains(title, " / ") || contains(title, "|");
}

int isSameOrNewerEdition(const std::string& edition, const std::string& alternative, const std::string& other,
                         const std::string& otherAlternative)
{
    // The alternative, when given, replaces the main text. Leading digits are read, so "1998M"
    // gives 1998, and a text without them gives 0.
    auto number = [](const std::string& main, const std::string& alt) {
        const std::string& text = alt.empty() ? main : alt;
        int v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        return v;
    };
    const int a = number(edition, alternative);
    const int b = number(other, otherAlternative);
    // 0 stands for unknown, and an unknown edition on either side counts as the same or newer.
    // With both known, 1998 against 2001 gives 0 and 2001 against 1998 gives 1.
    return (a != 0 && b != 0) ? (a >= b ? 1 : 0) : 1;
}

std::string getTechStdsCommonPath()
{
    return (std::filesystem::path(userDataFolder()) / "Orvane" / "TechStds.db").string();
}

CDAOTechStandardsSet::CDAOTechStandardsSet(std::string databasePath) : path_(std::move(databasePath))
{
    // A copy at the common path goes before the one in the program's folder. The choice is made
    // once, so a common file that appears later is not used by this object.
    if (path_.empty()) {
        std::error_code ec;
        const std::string common = getTechStdsCommonPath();
        path_ = std::filesystem::is_regular_file(common, ec) ? common : programDataPath("TechStds.db");
    }
}

StoreError CDAOTechStandardsSet::openOnStdIndex(bool readOnly)
{
    const StoreError e = openReferenceDatabase(db_, path_, readOnly);
    if (e == err::DatabaseUnreadable)
        notifier().show(Severity::Warning, formatMessage(loadString(243), {path_}));
    else if (e != err::Ok)
        notifier().show(Severity::Warning, formatMessage(loadString(244), {path_, std::to_string(e)}));
    if (e != err::Ok)
        return e;
    return selectIndex(Index::Std);
}

StoreError CDAOTechStandardsSet::openOnDocNoIndex(bool readOnly)
{
    if (const StoreError e = openReferenceDatabase(db_, path_, readOnly))
        return e;
    return selectIndex(Index::DocNo);
}

SqliteStatement& CDAOTechStandardsSet::statement(const std::string& sql)
{
    auto it = statements_.find(sql);
    if (it == statements_.end())
        it = statements_.emplace(sql, db_.prepare(sql)).first;
    // The statement is shared by each use of the same SQL, so the last use's position and values
    // are cleared. A caller must finish reading its rows before asking for the same SQL again.
    it->second.reset();
    it->second.clearBindings();
    return it->second;
}

int CDAOTechStandardsSet::selectIndex(Index index)
{
    // The enum value is the subscript, so the names must stay in the order of Index.
    static constexpr const char* kNames[] = {"DOC_NO", "STD", "STD_ALT1", "STD_ALT2", "STD_SUFFIX"};
    auto known = indexes_.find(index);
    if (known == indexes_.end()) {
        SqliteStatement& q = statement("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1");
        q.bindText(1, kNames[static_cast<int>(index)]);
        known = indexes_.emplace(index, q.isValid() && q.step() == SqliteStatement::Step::Row).first;
    }
    // A refused index leaves index_ at its former value, so callers have to check the result
    // before they seek. The answer is remembered until closeSet, whether yes or no.
    if (!known->second)
        return err::DatabaseIndexRefused;
    index_ = index;
    return 0;
}

int CDAOTechStandardsSet::closeSet()
{
    // The statements go before the connection, because SQLite does not fully close a database that
    // still has prepared ones. The index answers belong to that file and go with it.
    statements_.clear();
    indexes_.clear();
    db_.close();
    return 1;
}

bool CDAOTechStandardsSet::seekRow(const std::string& type, const std::string& number, const std::string& language,
                                   bool atLeast)
{
    const std::string col = numberColumn(index_);
    const std::string order = " ORDER BY [DOC_TYPE], " + col + ", [DOC_LANG], rowid LIMIT 1";
    // The row comparison works from left to right, so with atLeast the first row at or after the
    // key is taken. Asked for language "B", it also reaches "E" or "F" rows of the same number.
    const std::string where = atLeast ? "WHERE ([DOC_TYPE], " + col + ", [DOC_LANG]) >= (?1, ?2, ?3)"
                                      : "WHERE [DOC_TYPE] = ?1 AND " + col + " = ?2 AND [DOC_LANG] = ?3";
    SqliteStatement& q = statement(kSelect + where + order);
    if (!q.isValid())
        return false;
    q.bindText(1, ansiToUtf8(type));
    q.bindText(2, ansiToUtf8(number));
    q.bindText(3, ansiToUtf8(language));
    if (q.step() != SqliteStatement::Step::Row)
        return false;
    TechStandardRow r = readRow(q);
    // A seek lands on the nearest key; only an exact type and number count.
    if (r.docType != type || rowNumber(r, index_) != number)
        return false;
    current_ = std::move(r);
    return true;
}

int CDAOTechStandardsSet::seekStandardCode(int code, const std::string& number, const std::string& language)
{
    if (!db_.isOpen())
        return kNotFound;
    const std::string type = typeKey(code);
    const std::string upper = toAnsiUpper(number);
    bool found = false;
    // The language asked for comes first, then the other one of "E" and "F". The last try starts
    // at "B" and takes the first row from there on, so a standard is found even if its language
    // differs from the one wanted.
    if (!language.empty()) {
        found = seekRow(type, upper, language, false);
        if (!found && (language == "F" || language == "E"))
            found = seekRow(type, upper, language == "F" ? "E" : "F", false);
    }
    if (!found)
        found = seekRow(type, upper, "B", true);
    // The result can be 0 for a row that was found, so callers compare with kNotFound instead of
    // testing for zero.
    return found ? (code & 0xFF) : kNotFound;
}

int CDAOTechStandardsSet::seekStandard(int code, std::string number, const std::string& language)
{
    int found = seekStandardCode(code, number, language);
    if (found != kNotFound)
        return found;
    switch (code & 0xFF) {
    case 67: { // CGSB, also filed as CAN/CGSB with "-GP-" written as "."
        // "41-GP-19" becomes "41.19" for the second search. If that fails too, the last character
        // is dropped, so "41.19M" is also tried as "41.19".
        if (const std::size_t gp = number.find("-GP-"); gp != std::string::npos)
            number.replace(gp, 4, ".");
        found = seekStandardCode(3, number, language);
        if (found == kNotFound && number.size() > 1)
            found = seekStandardCode(3, number.substr(0, number.size() - 1), language);
        return found;
    }
    // Codes 0 and 192 stand in for each other, and 128 falls back to 192 and then 0, but neither
    // of those falls back to 128. The code returned is the one the row was filed under, not the
    // one asked for.
    case 0:
        return seekStandardCode(192, number, language);
    case 192:
        return seekStandardCode(0, number, language);
    case 128:
        found = seekStandardCode(192, number, language);
        return found != kNotFound ? found : seekStandardCode(0, number, language);
    default:
        return kNotFound;
    }
}

// The seek returns the lowest rowid of a key, so a higher rowid with the same type, number and
// language gives the remaining rows. index_ must still name the column the row was found on, or
// other numbers are compared.
std::vector<TechStandardRow> CDAOTechStandardsSet::followingRows(const TechStandardRow& found)
{
    std::vector<TechStandardRow> rows;
    const std::string col = numberColumn(index_);
    SqliteStatement& q = statement(kSelect + ("WHERE [DOC_TYPE] = ?1 AND " + col +
                                              " = ?2 AND [DOC_LANG] = ?3 AND rowid > ?4 ORDER BY rowid"));
    if (!q.isValid())
        return rows;
    q.bindText(1, ansiToUtf8(found.docType));
    q.bindText(2, ansiToUtf8(rowNumber(found, index_)));
    q.bindText(3, ansiToUtf8(found.language));
    q.bindInt(4, found.rowid);
    while (q.step() == SqliteStatement::Step::Row)
        rows.push_back(readRow(q));
    return rows;
}

double CDAOTechStandardsSet::lookupStandard(TechStandardLookup& out, StandardOrgCode code, std::string designation,
                                            bool french)
{
    // Filled with the texts for a missing standard first, so the early returns below leave a
    // usable answer. The return value is the product id, or 0 when nothing was found.
    out = TechStandardLookup{};
    out.title = french ? "Indisponible" : "Unavailable";
    out.revision = french ? "<Manquante>" : "<Not Found>";
    // Removed before parsing, because numberLength counts characters of the text as it is then.
    for (std::string_view gone : {"[", "]", "\xB0", "<br>"})
        eraseAll(designation, gone);
    StandardDesignationParts parts;
    parseStandardDesignation(designation, code, parts);
    if (parts.numberLength <= 0)
        return 0;
    std::string number = designation.substr(0, std::min(designation.size(), static_cast<std::size_t>(parts.numberLength)));
    // Blanks go after the cut, since numberLength includes them: "Z 259" with a length of 5
    // becomes "Z259".
    number.erase(std::remove(number.begin(), number.end(), ' '), number.end());
    // A language in the designation itself goes before the caller's choice.
    const std::string language = parts.language ? std::string(1, parts.language) : (french ? "F" : "E");

    int result = kNotFound;
    for (Index index : {Index::Std, Index::StdAlt1, Index::StdAlt2}) {
        // A database without this index is not searched by it. Going on regardless would repeat
        // the search on the column chosen before.
        if (selectIndex(index) != 0)
            continue;
        result = seekStandard(code.lowByte(), number, language);
        if (result != kNotFound)
            break;
    }
    out.resultCode = result;
    // Remembered because the reset below would make followingRows compare the wrong number column
    // for a row found by an alternative number.
    const Index foundOn = index_;
    selectIndex(Index::Std);
    if (result == kNotFound)
        return 0;

    TechStandardRow best = current_;
    index_ = foundOn;
    for (const TechStandardRow& next : followingRows(best)) {
        // Revisions are compared as text, so "2004" replaces "1998". With equal revisions a later
        // edition text wins, and a row with an edition replaces one without; an empty edition
        // never replaces a row of the same revision.
        const bool newerRevision = next.revision > best.revision;
        const bool newerEdition = next.revision == best.revision && !next.editionText.empty() &&
                                  next.editionText != best.editionText &&
                                  (best.editionText.empty() || next.editionText > best.editionText);
        if (newerRevision || newerEdition)
            best = next;
    }
    // Set back so that later seeks start on the main number again.
    index_ = Index::Std;
    out.title = withoutQuotes(best.title);
    out.revision = best.revision;
    out.edition = best.editionText;
    out.suffix = best.suffix;
    out.year = yearOf(best.edition);
    return best.productId;
}

bool CDAOTechStandardsSet::readAll(std::vector<TechStandardRow>& rows)
{
    rows.clear();
    SqliteStatement q = db_.prepare(std::string(kSelect) + "ORDER BY rowid");
    if (!q.isValid())
        return false;
    SqliteStatement::Step step;
    while ((step = q.step()) == SqliteStatement::Step::Row)
        rows.push_back(readRow(q));
    // Tells a complete read from one broken off by an error, as a rebuild must not decide on part
    // of the table.
    return step == SqliteStatement::Step::Done;
}

namespace {

// Step 1: the lookup fields from the published designation.
bool fillLookupFields(TechStandardRow& r)
{
    std::string docNo = withoutQuotes(std::string(trimBlanks(r.docNo)));
    // Drops a doubled prefix: the eight characters "CAN/CSA " go, and "CAN/CSA CAN/CSA-B35"
    // becomes "CAN/CSA-B35".
    if (docNo.rfind("CAN/CSA CAN/CSA-", 0) == 0)
        docNo.erase(0, 8);
    if (docNo.find_first_of(" -") == std::string::npos)
        return false;
    const std::string upperDoc = toAnsiUpper(docNo);
    // The first prefix that fits, in table order, decides the organization. Both ways out below
    // leave the function, so later prefixes are not tried even when the number after this one
    // cannot be read.
    for (int row = 0; row < StandardsOrgTable::kRowCount; ++row) {
        for (int member = 0; member < 4; ++member) {
            for (int form = 0; form < 4; ++form) {
                const StandardOrgCode code = StandardOrgCode::make(row, member, form);
                const std::string_view prefix = StandardsOrgTable::prefixForm(code);
                if (prefix.empty() || upperDoc.rfind(toAnsiUpper(prefix), 0) != 0)
                    continue;
                std::string rest = docNo.substr(prefix.size());
                // If only blanks are left, the search gives npos and the minimum limits the erase
                // to the whole text.
                rest.erase(0, std::min(rest.size(), rest.find_first_not_of(' ')));
                StandardDesignationParts parts;
                parseStandardDesignation(rest, StandardOrgCode{static_cast<std::uint32_t>(code.lowByte())}, parts);
                // Leaves before a field is written, so a row that cannot be read keeps its old
                // values.
                if (parts.numberLength <= 0)
                    return false;
                TechStandardRow was = r;
                r.docType = typeKey(code.lowByte());
                r.docNumber = toAnsiUpper(rest.substr(0, std::min(rest.size(), std::size_t(parts.numberLength))));
                // Without a slash the alternatives are emptied, so those of an earlier run do not
                // remain.
                r.alt1 = parts.slashPosition > 0 ? std::string(parts.firstAlternative(rest)) : std::string();
                r.alt2 = parts.slashPosition > 0 ? std::string(parts.secondAlternative(rest)) : std::string();
                r.revision = parts.year;
                r.editionText = parts.edition.substr(0, 12);
                r.suffix = parts.suffix.substr(0, 24);
                return r.docType != was.docType || r.docNumber != was.docNumber || r.alt1 != was.alt1 ||
                       r.alt2 != was.alt2 || r.revision != was.revision || r.editionText != was.editionText ||
                       r.suffix != was.suffix;
            }
        }
    }
    return false;
}

// Step 2: the language from the title.
void guessLanguage(TechStandardRow& r)
{
    // Needs the type from step 1. Rows marked "F" or "B" keep their mark; an "E" is checked again
    // and other values are filled in.
    if (r.docType.empty() || r.language == "F" || r.language == "B")
        return;
    std::string title = r.title;
    // The accent in this name would make hasAccent take an English title for French, so a copy
    // without it is tested. The literals are split after \xE9 because the letters "be" would be
    // read as more hex digits.
    for (auto [from, to] : {std::pair<std::string_view, std::string_view>{"Qu\xE9" "bec", "Quebec"},
                            {"qu\xE9" "bec", "quebec"}})
        for (std::size_t at; (at = title.find(from)) != std::string::npos;)
            title.replace(at, from.size(), to);
    const bool bilingual = isBilingualStandardTitle(title);
    if (r.language == "E") {
        // An accent is enough to turn "E" into "F", but French words are not when the title has
        // "Standard Practice". A bilingual title leaves the mark alone.
        if (!bilingual && (hasAccent(title) || (isFrenchStandardTitle(title) && !contains(title, "Standard Practice"))))
            r.language = "F";
    } else if (!bilingual) {
        // With no "E" to correct, the accent alone decides, and the word test is not used.
        r.language = hasAccent(title) ? "F" : "E";
    }
}

// comparePair sets at most one of the two; with neither set, both records stay.
struct PairOutcome {
    bool deleteCurrent = false, deletePrevious = false;
};

// Step 4: one record against the one before it in its group.
PairOutcome comparePair(TechStandardRow& prev, TechStandardRow& cur)
{
    PairOutcome out;
    const bool sameTitle = prev.title == cur.title;
    // Records with the same product id are duplicates only if suffix and title agree too. If their
    // languages differ, the earlier goes when it is marked "B" or is an "E" with a French title,
    // otherwise the current one.
    if (cur.productId == prev.productId) {
        if (cur.suffix == prev.suffix && sameTitle) {
            if (cur.language == prev.language)
                out.deleteCurrent = true;
            else if (prev.language == "B" || (prev.language == "E" && isFrenchStandardTitle(prev.title)))
                out.deletePrevious = true;
            else
                out.deleteCurrent = true;
        }
        return out;
    }
    const bool prevB = prev.language == "B", curB = cur.language == "B";
    // In the same language the smaller product id goes, whatever the titles: 1200 after 1500
    // deletes the current record, 1500 after 1200 the earlier one.
    if (cur.language == prev.language && (cur.language == "E" || cur.language == "F")) {
        (cur.productId < prev.productId ? out.deleteCurrent : out.deletePrevious) = true;
    } else if (prevB != curB) {
        TechStandardRow& b = prevB ? prev : cur;
        const TechStandardRow& other = prevB ? cur : prev;
        // Different suffixes keep both records and only replace the "B". With equal suffixes, an
        // earlier "B" goes if the titles agree, or else takes the language the current record
        // lacks: "F" beside "E". A current "B" is left for step 5.
        if (cur.suffix != prev.suffix)
            b.language = sameTitle ? other.language : frenchTestLanguage(b.title);
        else if (prevB && sameTitle)
            out.deletePrevious = true;
        else if (prevB)
            prev.language = cur.language == "E" ? "F" : "E";
    } else if (prevB && curB) {
        if (sameTitle && cur.productId >= prev.productId) {
            cur.language = frenchTestLanguage(cur.title);
            out.deletePrevious = true;
        } else if (sameTitle) {
            // The smaller id goes; the record kept is labelled by its own title.
            out.deleteCurrent = true;
            prev.language = frenchTestLanguage(prev.title);
        } else {
            // Different titles: each is labelled by its own title, the earlier one in step 5.
            cur.language = frenchTestLanguage(cur.title);
        }
    }
    return out;
}

// Type and number come first so that a group lies together, since only neighbours are compared.
// The rowid at the end settles ties between otherwise equal records.
bool suffixOrder(const TechStandardRow* a, const TechStandardRow* b)
{
    return std::tie(a->docType, a->docNumber, a->suffix, a->revision, a->editionText, a->productId, a->rowid) <
           std::tie(b->docType, b->docNumber, b->suffix, b->revision, b->editionText, b->productId, b->rowid);
}

void removeDuplicates(std::vector<TechStandardRow>& rows, std::vector<bool>& deleted)
{
    std::vector<TechStandardRow*> order;
    // These point into rows, so the vector must not grow or shrink here. indexOf turns a pointer
    // back into the table position that deleted uses. Languages may change meanwhile, as they are
    // not part of the sort order.
    for (TechStandardRow& r : rows)
        order.push_back(&r);
    std::stable_sort(order.begin(), order.end(), suffixOrder);
    auto indexOf = [&](const TechStandardRow* r) { return static_cast<std::size_t>(r - rows.data()); };
    TechStandardRow* prev = nullptr;
    bool groupClosed = false;
    for (TechStandardRow* cur : order) {
        // Records the first step could not read name no standard: they are
        // not duplicates of each other.
        if (cur->docType.empty() || cur->docNumber.empty())
            continue;
        // A "DO NOT USE" record that opens a group closes it at once, so the next record opens a
        // new group and is not compared with it.
        const bool newGroup = !prev || prev->docType != cur->docType || prev->docNumber != cur->docNumber || groupClosed;
        if (newGroup) {
            groupClosed = contains(cur->title, "DO NOT USE");
            prev = cur;
            continue;
        }
        if (cur->revision == prev->revision && cur->editionText == prev->editionText &&
            !contains(cur->title, "DO NOT USE")) {
            const PairOutcome o = comparePair(*prev, *cur);
            if (o.deleteCurrent) {
                deleted[indexOf(cur)] = true;
                continue; // the earlier record stays the one to compare with
            }
            if (o.deletePrevious)
                deleted[indexOf(prev)] = true;
        }
        prev = cur;
    }
}

std::string finalLanguage(const TechStandardRow& r)
{
    // A title that begins with a hundred # signs is set to English, and a bilingual one ends up
    // there as well.
    if (r.title.rfind(std::string(100, '#'), 0) == 0)
        return "E";
    return isFrenchStandardTitle(r.title) && !isBilingualStandardTitle(r.title) ? "F" : "E";
}

} // namespace

// Returns 0 when the table cannot be opened or read, and otherwise 1, even if the copy or the
// write fails. The report is filled only after a commit.
int CDAOTechStandardsSet::rebuildDatabase(TechStandardsRebuildReport* report)
{
    if (openOnDocNoIndex(false) != 0)
        return 0;
    std::vector<TechStandardRow> rows;
    if (!readAll(rows))
        return 0;
    // Kept to find the changed rows later. rows, before and deleted share one index, so no step
    // may remove or reorder rows.
    const std::vector<TechStandardRow> before = rows;
    for (TechStandardRow& r : rows)
        fillLookupFields(r);
    for (TechStandardRow& r : rows)
        guessLanguage(r);
    // Has to come before the duplicates, which count as such only with equal revisions. A revision
    // found in the designation is kept; an empty one takes the year of the edition date.
    for (TechStandardRow& r : rows)
        if (!r.docNumber.empty() && r.revision.empty())
            r.revision = yearOf(r.edition);
    std::vector<bool> deleted(rows.size(), false);
    removeDuplicates(rows, deleted);
    // Left until now because comparePair treats "B" specially; relabelled earlier, those records
    // would be judged as plain "E" or "F".
    for (TechStandardRow& r : rows)
        if (r.language == "B")
            r.language = finalLanguage(r);

    // Decided in memory; written at once, after a copy of the file.
    TechStandardsRebuildReport done;
    done.backupPath = path_ + ".bak";
    if (!copyFileKeepTime(done.backupPath, path_)) {
        notifier().show(Severity::Warning, "The technical-standards database could not be copied to '" +
                                               done.backupPath + "'; nothing was changed.");
        return 1;
    }
    bool ok = db_.execute("BEGIN IMMEDIATE") == 0;
    SqliteStatement erase = db_.prepare("DELETE FROM [Standards] WHERE rowid = ?1");
    SqliteStatement update = db_.prepare(
        "UPDATE [Standards] SET [DOC_LANG] = ?1, [DOC_TYPE] = ?2, [DOC_NMBR] = ?3, [DOC_NMBR_ALT1] = ?4, "
        "[DOC_NMBR_ALT2] = ?5, [DOC_REVN] = ?6, [DOC_EDTN] = ?7, [DOC_SUFX] = ?8 WHERE rowid = ?9");
    ok = ok && erase.isValid() && update.isValid();
    // The first failure ends the loop, and the rollback below undoes the rows already written.
    for (std::size_t i = 0; ok && i < rows.size(); ++i) {
        const TechStandardRow& r = rows[i];
        const TechStandardRow& was = before[i];
        if (deleted[i]) {
            erase.reset();
            erase.bindInt(1, r.rowid);
            ok = erase.step() == SqliteStatement::Step::Done;
            ++done.deleted;
            continue;
        }
        // Lists the fields the rebuild can change, so unchanged rows cost no write. A new field
        // has to be added here, in before's tie and in the update.
        if (std::tie(r.language, r.docType, r.docNumber, r.alt1, r.alt2, r.revision, r.editionText, r.suffix) ==
            std::tie(was.language, was.docType, was.docNumber, was.alt1, was.alt2, was.revision, was.editionText,
                     was.suffix))
            continue;
        update.reset();
        // In the order of ?1 to ?8 in the statement; the rowid is ?9.
        const std::string* values[] = {&r.language, &r.docType, &r.docNumber, &r.alt1, &r.alt2, &r.revision,
                                       &r.editionText, &r.suffix};
        for (int c = 0; c < 8; ++c)
            update.bindText(c + 1, ansiToUtf8(*values[c]));
        update.bindInt(9, r.rowid);
        ok = update.step() == SqliteStatement::Step::Done;
        ++done.updated;
    }
    // Both statements are released before the transaction ends.
    erase = SqliteStatement();
    update = SqliteStatement();
    if (!ok || db_.execute("COMMIT") != 0) {
        // Read before the rollback, which would replace the message with its own result.
        const std::string why = db_.errorMessage();
        db_.execute("ROLLBACK");
        notifier().show(Severity::Warning, "The technical-standards database was not changed: " + why);
        return 1;
    }
    notifier().show(Severity::Info, "Deleted " + std::to_string(done.deleted) + " records in this pass.\n" +
                                        std::to_string(done.updated) + " records were updated; the database as it was is kept in '" +
                                        done.backupPath + "'.");
    if (report)
        *report = done;
    return 1;
}

} // namespace tamrin
