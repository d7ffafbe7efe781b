/*
 * Builds the section list's display strings: its context menu, two status texts and a sample text
 * per column. The functions keep no state and depend only on their arguments, the constant tables
 * here, and the command table and string catalogue. Results are ANSI strings: the menu table is
 * UTF-8 and gets converted, while the other accented literals are already written as single code
 * page bytes.
 */
#include "projectview/list/ProjectViewTexts.h"

#include "platform/CodePage1252.h"
#include "platform/CommandIds.h"
#include "platform/StringCatalog.h"

namespace tamrin {

namespace {

struct MenuText {
    int id;
    const char* english; // UTF-8
    const char* french;
};

// Menu 140: the section list's context menu.
constexpr MenuText kMenu140[] = {
    {cmdid::SectionEdit, "&Open Section", "&Ouvrir la section"},
    {cmdid::SectionOpen, "Open &Master", "Ouvrir le &maître"},
    {0, "", ""},
    {cmdid::SectionToggleRemoved, "&Remove Section", "&Enlever la section"},
    {cmdid::ProjectHeaderWindow, "&Header Window", "Fenêtre d'&en-tête"},
    {0, "", ""},
    {cmdid::PrintCurrentSection, "&Print Section", "&Imprimer la section"},
    {cmdid::ExportSectionAsMaster, "E&xport Section", "E&xporter la section"},
    {0, "", ""},
    {cmdid::RefreshList, "Re&fresh List", "&Actualiser la liste"},
};

Language languageOf(bool french) { return french ? French : English; }

} // namespace

std::vector<MenuItem> contextMenuItems(int icon, bool frenchProject, bool actionableRetired, bool fr)
{
    std::vector<MenuItem> items;
    // Icon 0 yields an empty vector, without even separators, so callers must cope with a menu
    // that has no items.
    if (icon == 0)
        return items;
    const bool sectionIcon = icon == 1 || (icon >= 6 && icon <= 16);
    for (const MenuText& t : kMenu140) {
        MenuItem item{t.id, utf8ToAnsi(fr ? t.french : t.english)};
        // Skipping this entry leaves no doubled separator, because SectionEdit still stands before
        // the next one.
        if (t.id == cmdid::SectionOpen && icon != 7)
            continue;
        // The command table names the catalogue strings these items change to.
        const CommandEntry* entry = commandEntry(t.id);
        // Separators (id 0) also pass through the lookup above, so entry is dereferenced only
        // under a test for a specific command.
        if (t.id == cmdid::SectionEdit && sectionIcon)
            item.text = catalogString(entry->menuText, languageOf(fr));
        // The project's language picks which of the two strings is used; fr picks the language it
        // is shown in.
        if (t.id == cmdid::SectionOpen)
            item.text = catalogString(frenchProject ? entry->menuText : entry->otherMenuText, languageOf(fr));
        if (t.id == cmdid::SectionToggleRemoved && actionableRetired)
            item.text = catalogString(entry->menuText, languageOf(fr));
        items.push_back(std::move(item));
    }
    return items;
}

std::string languageStatusText(bool statusFrench, bool fr)
{
    if (fr)
        return std::string("Langue : ") + (statusFrench ? "fran\xe7" "ais" : "anglais");
    return std::string("Language: ") + (statusFrench ? "French" : "English");
}

std::string filterStatusText(int filterMode, bool applies, bool fr)
{
    static constexpr const char* kEnglish[] = {"Both", "Private", "Public"};
    static constexpr const char* kFrench[] = {"les deux", "priv\xe9", "public"};
    const std::string lead = fr ? "Filtrage : " : "Filter to: ";
    if (!applies)
        return lead + "n/a";
    // An out-of-range mode, such as 3 or -1, reads as 0 ("Both"), which keeps the array index
    // valid.
    const int mode = filterMode >= 0 && filterMode <= 2 ? filterMode : 0;
    return lead + (fr ? kFrench : kEnglish)[mode];
}

std::array<std::string, kListColumns> columnReferenceTexts(int numberForm, bool userNames, bool fr)
{
    std::array<std::string, kListColumns> t;
    switch (numberForm) {
    case 4:
        t[0] = "00 00 00.00";
        break;
    case 5:
        t[0] = "00 00 00.00.00";
        break;
    case 3:
        t[0] = "00 00 00";
        break;
    // Forms other than 3, 4 and 5 get the letter-and-digits sample.
    default:
        t[0] = "A0000";
        break;
    }
    t[1] = "W";
    t[2] = fr ? "Sauvegard\xe9" : "Structured";
    t[3] = userNames ? "UserName" : "0000";
    t[4] = "0000/00/00  00:00:00";
    t[5] = "0000";
    t[6] = "0000/00/00";
    return t;
}

} // namespace tamrin
