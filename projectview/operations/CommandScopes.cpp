/*
 * Works out whether a project-wide command is enabled, which text its menu item shows and how its
 * popup should change, and returns that as a CommandState without touching a menu.
 * commandScopeState picks the rule by command id, builds the state with scopeState or
 * otherLanguageState, and for most language variants narrows it by the languages present. Two
 * languages run side by side: viewFrench decides which sections are meant, fr the wording.
 */
#include "projectview/operations/CommandScopes.h"

#include "platform/CommandIds.h"

namespace tamrin {

int currentLanguage(bool viewFrench) { return viewFrench ? kFrenchOnly : kEnglishOnly; }
int otherLanguage(bool viewFrench) { return viewFrench ? kEnglishOnly : kFrenchOnly; }

std::string scopeMenuText(int type, bool viewFrench, bool fr)
{
    switch (type) {
    case 1:
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // "e" after \xe9 is one.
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

namespace {

CommandState withText(bool enabled, std::string text)
{
    CommandState s;
    s.enabled = enabled;
    s.text = std::move(text);
    return s;
}

// The scope text of type with its popup change: type 1 drops the fourth
// item, type 0 appends the command to add (when one is given).
CommandState scopeState(int type, int commandToAdd, bool viewFrench, bool fr)
{
    CommandState s = withText(true, scopeMenuText(type, viewFrench, fr));
    if (type == 1) {
        s.popup = CommandState::Popup::RemoveFourth;
    } else if (type == 0 && commandToAdd != 0) {
        s.popup = CommandState::Popup::AppendToThree;
        s.appendId = commandToAdd;
        s.appendText = "NEW";
    }
    return s;
}

// The other language's text; unless kept, a popup of three items gets a fourth.
CommandState otherLanguageState(bool keep, bool viewFrench, bool fr)
{
    // The default state is enabled with no text and no popup change, so the item stays as it is.
    if (keep)
        return {};
    CommandState s = withText(true, otherLanguageMenuText(viewFrench, fr));
    s.popup = CommandState::Popup::AppendToThree;
    s.appendText = "Commande nouveau";
    return s;
}

} // namespace

CommandState commandScopeState(int id, const ProjectLanguages& p, int selected, bool viewFrench, bool fr)
{
    const bool so = p.structuredOnly();
    // Can only take enabling away: a state that is already disabled stays so.
    auto bilingual = [&](CommandState s, const ProjectLanguages& judged) {
        s.enabled = s.enabled && judged.bilingualOrStructured();
        return s;
    };
    // With the structured count set to 0, a project of structured sections alone no longer passes.
    // The upper-casing variants therefore need plain sections in both languages.
    const ProjectLanguages plain{p.english, p.french, 0};
    switch (id) {
    case cmdid::ContentsBoth:
    case cmdid::RelatedBoth:
    case cmdid::StandardsBoth:
    case cmdid::ReplaceProjectBoth:
        return withText(!so, {});
    case cmdid::UppercaseBoth:
        return {};
    case cmdid::ContentsCurrent:
    case cmdid::RelatedCurrent:
        return bilingual(scopeState(0, 0, viewFrench, fr), p);
    case cmdid::ContentsOther:
    case cmdid::RelatedOther:
        return bilingual(otherLanguageState(false, viewFrench, fr), p);
    case cmdid::UppercaseCurrent:
        return bilingual(scopeState(0, 0, viewFrench, fr), plain);
    case cmdid::UppercaseOther:
        return bilingual(otherLanguageState(false, viewFrench, fr), plain);
    case cmdid::StandardsCurrent:
    case cmdid::StandardsOther: {
        // True when the variant's target is French. In an English view, Current gives false and
        // Other gives true; a French view swaps them.
        const bool french = (id == cmdid::StandardsCurrent) == viewFrench;
        const std::string text = french ? (fr ? "Normes \xe0 jour fran\xe7" "ais" : "French Standards")
                                        : (fr ? "Normes \xe0 jour anglais" : "English Standards");
        return bilingual(withText(true, text), p);
    }
    case cmdid::FindSelectedBoth: {
        if (!so)
            return scopeState(3, 0, viewFrench, fr);
        if (selected > 0)
            return scopeState(1, 0, viewFrench, fr);
        // A structured-only project with nothing selected still shows the whole-project text, but
        // disabled.
        CommandState s = scopeState(3, 0, viewFrench, fr);
        s.enabled = false;
        return s;
    }
    case cmdid::FindSelectedCurrent:
    case cmdid::ReplaceProjectCurrent:
    case cmdid::FindSelectedOther:
    case cmdid::ReplaceProjectOther: {
        const bool replace = id == cmdid::ReplaceProjectCurrent || id == cmdid::ReplaceProjectOther;
        const bool current = id == cmdid::FindSelectedCurrent || id == cmdid::ReplaceProjectCurrent;
        // Tells whether the selection sets the scope. In a structured-only project it does so for
        // replace but not for find, and replace is then disabled below anyway.
        const bool counts = selected > 0 && (replace || !so);
        const int toAdd = replace ? cmdid::ReplaceProjectOther : cmdid::FindSelectedOther;
        CommandState s = current ? scopeState(counts ? 1 : 0, toAdd, viewFrench, fr)
                                 : otherLanguageState(counts, viewFrench, fr);
        if (replace && so)
            s.enabled = false;
        // A selection that counts bypasses the language test. With two sections selected in an
        // English-only project, the current variant stays enabled as "Selected Sections" and the
        // other variant is left unchanged.
        return counts ? s : bilingual(s, p);
    }
    default:
        return {};
    }
}

} // namespace tamrin
