/*
 * Decides the menu text and the enabled state of project commands that act on sections of one
 * language, on the selection or on the whole project. commandScopeState chooses by command number
 * and takes its wording from scopeMenuText. Two flags run through it all: viewFrench says which
 * language the view shows, and fr says in which language the menu is written.
 */
#include "projectview/CommandScopes.h"

namespace tamrin {

int currentLanguage(bool viewFrench) { return viewFrench ? kFrenchOnly : kEnglishOnly; }
int otherLanguage(bool viewFrench) { return viewFrench ? kEnglishOnly : kFrenchOnly; }

std::string scopeMenuText(int type, bool viewFrench, bool fr)
{
    switch (type) {
    case 1:
        // The literal is split because a hex escape takes every hex digit that follows, and "e" is
        // one.
        return fr ? "Sections choisis\xe9" "es" : "Selected Sections";
    case 3:
        return fr ? "Devis entier" : "Entire Project";
    default:
        if (viewFrench)
            return fr ? "Sections fran\xe7" "ais" : "French Sections";
        return fr ? "Sections anglais" : "English Sections";
    }
}

std::string otherLanguageMenuText(bool viewFrench, bool fr)
{
    return scopeMenuText(0, !viewFrench, fr);
}

CommandState commandScopeState(int id, const ProjectLanguages& p, int selected, bool viewFrench, bool fr)
{
    const bool so = p.structuredOnly();
    // Can just switch a command off, never on, and leaves its text alone.
    auto bilingual = [&](CommandState s, const ProjectLanguages& judged) {
        s.enabled = s.enabled && judged.bilingualOrStructured();
        return s;
    };
    // Keeps the two language flags but sets the third member to 0, so 32905 and 32906 are judged
    // without the project's own value for it.
    const ProjectLanguages plain{p.english, p.french, 0};
    switch (id) {
    case 32780:
    case 32781:
    case 32901:
    case 32912:
        return {!so, {}};
    case 32904:
        return {};
    case 32895:
    case 32897:
        return bilingual({true, scopeMenuText(0, viewFrench, fr)}, p);
    case 32896:
    case 32898:
        return bilingual({true, otherLanguageMenuText(viewFrench, fr)}, p);
    case 32905:
        return bilingual({true, scopeMenuText(0, viewFrench, fr)}, plain);
    case 32906:
        return bilingual({true, otherLanguageMenuText(viewFrench, fr)}, plain);
    case 32902:
    case 32903: {
        // 32902 names the language of the view and 32903 the other one. With an English view,
        // 32903 gives true and reads "French Standards".
        const bool french = (id == 32902) == viewFrench;
        const std::string text = french ? (fr ? "Normes \xe0 jour fran\xe7" "ais" : "French Standards")
                                        : (fr ? "Normes \xe0 jour anglais" : "English Standards");
        return bilingual({true, text}, p);
    }
    case 32909:
        if (so)
            return selected > 0 ? CommandState{true, scopeMenuText(1, viewFrench, fr)}
                                : CommandState{false, scopeMenuText(3, viewFrench, fr)};
        return {true, scopeMenuText(3, viewFrench, fr)};
    case 32910:
    case 32913:
    case 32911:
    case 32914: {
        const bool replace = id == 32913 || id == 32914;
        const bool current = id == 32910 || id == 32913;
        // A selection counts for the replace commands in any project, but for the other two just
        // when the project is not structured only.
        const bool counts = selected > 0 && (replace || !so);
        CommandState s;
        if (counts)
            s.text = current ? scopeMenuText(1, viewFrench, fr) : std::string();
        else
            s.text = current ? scopeMenuText(0, viewFrench, fr) : otherLanguageMenuText(viewFrench, fr);
        // With a selection, a replace command in such a project keeps its text but is disabled.
        // For 32913 and two selected sections that is "Selected Sections", switched off.
        if (replace && so)
            s.enabled = false;
        return counts ? s : bilingual(s, p);
    }
    default:
        return {};
    }
}

} // namespace tamrin
