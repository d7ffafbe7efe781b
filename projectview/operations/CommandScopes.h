#pragma once
// The language variants of the project-wide commands and their enabling and
// menu-text rules, as pure functions over the list's counters.
#include <array>
#include <string>

namespace tamrin {

inline constexpr int kEnglishOnly = 1;
inline constexpr int kFrenchOnly = 2;
inline constexpr int kBothLanguages = 3;

// The language a variant passes on: viewFrench is the view's language.
int currentLanguage(bool viewFrench);
int otherLanguage(bool viewFrench);

// What the rules read of the list model's counters.
struct ProjectLanguages {
    int english = 0;    // plain English sections, not retired (counter 1)
    int french = 0;     // plain French sections, not retired (counter 4)
    int structured = 0; // counter 7

    bool structuredOnly() const { return structured > 0 && english == 0 && french == 0; }
    // The current- and other-language variants need both languages (or structured masters only).
    bool bilingualOrStructured() const { return (english > 0 && french > 0) || structuredOnly(); }
    template <class Counters>
    static ProjectLanguages of(const Counters& c)
    {
        return {c[0], c[3], c[6]};
    }
};

// A menu item's state as an update handler leaves it, with the change it
// makes to its popup menu (judged by the popup's item count when applied).
struct CommandState {
    enum class Popup {
        None,
        RemoveFourth,  // a popup of four items loses its fourth
        AppendToThree, // a popup of three items gets appendId with appendText
    };
    bool enabled = true;
    std::string text; // empty: unchanged
    Popup popup = Popup::None;
    int appendId = 0;
    std::string appendText;
};

// Scope texts: type 1 "Selected Sections", 3 "Entire Project", 0 the view's language.
std::string scopeMenuText(int type, bool viewFrench, bool frenchInterface);
std::string otherLanguageMenuText(bool viewFrench, bool frenchInterface);

// The update rule of a project-wide command id (the reports, find and
// replace, upper-casing titles); selected: usable sections selected in the list.
CommandState commandScopeState(int id, const ProjectLanguages& project, int selected, bool viewFrench,
                               bool frenchInterface);

} // namespace tamrin
