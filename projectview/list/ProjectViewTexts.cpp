#include "projectview/list/ProjectViewTexts.h"

#include "platform/CodePage1252.h"
#include "platform/StringCatalog.h"

namespace tamrin {

namespace {

constexpr int kEditSection = 32812;
constexpr int kOpenSection = 32821;
constexpr int kToggleRemoved = 32823;

struct MenuText {
    int id;
    const char* english; // UTF-8
    const char* french;
};

// Menu 140: the section list's context menu.
constexpr MenuText kMenu140[] = {
    {kEditSection, "&Open Section", "&Ouvrir la section"},
    {kOpenSection, "Open &Master", "Ouvrir le &maître"},
    {0, "", ""},
    {kToggleRemoved, "&Remove Section", "&Enlever la section"},
    {32850, "&Header Window", "Fenêtre d'&en-tête"},
    {0, "", ""},
    {32835, "&Print Section", "&Imprimer la section"},
    {32847, "E&xport Section", "E&xporter la section"},
    {0, "", ""},
    {32839, "Re&fresh List", "&Actualiser la liste"},
};

Language languageOf(bool french) { return french ? French : English; }

} // namespace

std::vector<MenuItem> contextMenuItems(int icon, bool frenchProject, bool actionableRetired, bool fr)
{
    std::vector<MenuItem> items;
    if (icon == 0)
        return items;
    const bool sectionIcon = icon == 1 || (icon >= 6 && icon <= 16);
    for (const MenuText& t : kMenu140) {
        MenuItem item{t.id, utf8ToAnsi(fr ? t.french : t.english)};
        if (t.id == kOpenSection && icon != 7)
            continue;
        if (t.id == kEditSection && sectionIcon)
            item.text = catalogString(32788, languageOf(fr));
        if (t.id == kOpenSection)
            item.text = catalogString(frenchProject ? 32789 : 32790, languageOf(fr));
        if (t.id == kToggleRemoved && actionableRetired)
            item.text = catalogString(32793, languageOf(fr));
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
