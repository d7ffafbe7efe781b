#pragma once
// The interface texts of the program: numbered strings, menus, toolbar,
// accelerators and dialog texts in English and French, held as data. Two
// packs exist: the program's own, and the installer's for a program started
// under another name (the master installer).
#include "platform/StringCatalog.h"

#include <string_view>
#include <vector>

namespace tamrin {

enum class LanguagePack { Main, Installer };

// The program's own pack when the file name begins with "tamrin" in any
// letter case, the installer's otherwise.
LanguagePack packForProgram(std::string_view programFileName);

// The numbered strings of a pack, for the string catalogue.
const StringPack& stringPack(LanguagePack pack);
// Makes a pack the source of numbered strings (after the built-in ones it overrides).
void installLanguagePack(LanguagePack pack);
LanguagePack installedLanguagePack();

// A text in both languages (UTF-8); tr picks the interface language's.
struct Bilingual {
    const char* english;
    const char* french;
    const char* in(Language language) const { return language == French ? french : english; }
};
const char* uiText(const Bilingual& text);

// Menus: a menu resource is a list of popups; an item of id 0 is a
// separator, an item of id kSubmenu a nested popup of its own items.
struct MenuItemText {
    static constexpr int kSubmenu = -1;
    int id;
    Bilingual text;
    const char* shortcut; // a QKeySequence string, or null
    std::vector<MenuItemText> submenu = {};
};
struct PopupText {
    Bilingual title;
    std::vector<MenuItemText> items;
};
// The menus of resources 128 (no document open) to 134; 129 and 132 are the
// project window's, 130 and 131 the editing window's.
const std::vector<PopupText>& menuResource(int resource);
// Command ids of toolbar 128 in order, 0 a separator.
const std::vector<int>& toolbarResource();
// The command items of a popup, those of its nested popups included, in menu order.
std::vector<const MenuItemText*> commandItems(const PopupText& popup);
// The text of a command wherever a menu has it (tooltips, tests); null when none has.
const MenuItemText* findCommandText(int id);
// Every command id of the menus and the toolbar.
std::vector<int> allCommandIds();

// Dialog texts: the caption and the lines of dialogs 100 (About), 155
// (splash), 214 (reset preferences), 270 (message window form) and 385
// (forms of section numbers in headers).
struct DialogText {
    int id;
    Bilingual caption;
    std::vector<Bilingual> lines;
};
const DialogText* dialogText(int id);
const std::vector<DialogText>& allDialogTexts();

// The application's name in each language (message boxes, the main window).
const Bilingual& applicationTitle();

} // namespace tamrin
