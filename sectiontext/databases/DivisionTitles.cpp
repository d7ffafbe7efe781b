/*
 * Caches the division codes and titles of both editions in one language and answers title lookups
 * from memory. load fills the arrays from the database, and titleOf and upperTitleOf search the
 * half that selectEdition chose. A load that reads the database drops the selected edition, so it
 * must be chosen again afterwards; reload restores it.
 */
#include "sectiontext/databases/DivisionTitles.h"

#include "sectiontext/lineformat/AnsiCase.h"
#include "sectiontext/databases/DivisionSet.h"

namespace tamrin {

DivisionTitles::DivisionTitles(std::string databasePath) : path_(std::move(databasePath)) {}

void DivisionTitles::clear()
{
    for (auto& half : codes_)
        half.fill({});
    for (auto& half : titles_)
        half.fill({});
    counts_.fill(0);
    selected_ = -1;
    language_ = -1;
}

StoreError DivisionTitles::load(int language, bool readOnly)
{
    // Languages other than 0 share one value, so 2 after 1 finds the table loaded and does not
    // open the database.
    const int wanted = language == 0 ? 0 : 1;
    if (language_ == wanted)
        return err::Ok;
    clear();
    readOnly_ = readOnly;
    CDAODivisionSet set(path_);
    if (const StoreError e = set.openDatabase(readOnly))
        return e;
    ++opened_;
    std::vector<DivisionRow> rows;
    set.readRows(rows);
    for (const DivisionRow& r : rows) {
        if (r.catalogId != 1 && r.catalogId != 2)
            continue;
        const auto half = static_cast<std::size_t>(r.catalogId - 1);
        int& n = counts_[half];
        if (n == kEntries)
            continue;
        codes_[half][static_cast<std::size_t>(n)] = r.division.substr(0, kCodeLength);
        titles_[half][static_cast<std::size_t>(n)] = (wanted == 0 ? r.englishTitle : r.frenchTitle).substr(0, kTitleLength);
        ++n;
    }
    // Set last, so a failed open leaves -1 and the next call tries again.
    language_ = wanted;
    return err::Ok;
}

StoreError DivisionTitles::reload()
{
    const int language = language_;
    const int selected = selected_;
    if (language < 0)
        return err::Ok;
    // Without this, load would take the language as present and return at once.
    language_ = -1;
    const StoreError e = load(language, readOnly_);
    selected_ = selected;
    return e;
}

const std::string* DivisionTitles::find(const std::string& code) const
{
    if (language_ < 0 || selected_ < 0 || selected_ >= kEditions)
        return nullptr;
    const auto half = static_cast<std::size_t>(selected_);
    // The first match wins, and codes were cut to two characters, so a stored "033" is found as
    // "03" and not as "033".
    for (int i = 0; i < counts_[half]; ++i)
        if (codes_[half][static_cast<std::size_t>(i)] == code)
            return &titles_[half][static_cast<std::size_t>(i)];
    return nullptr;
}

std::string DivisionTitles::titleOf(const std::string& code) const
{
    if (language_ < 0 || selected_ < 0 || selected_ >= kEditions)
        return {};
    const std::string* title = find(code);
    return title ? *title : std::string("Unknown");
}

std::string DivisionTitles::upperTitleOf(const std::string& code) const
{
    const std::string* title = find(code);
    return title ? toAnsiUpper(*title) : std::string();
}

} // namespace tamrin
