#pragma once
// Texts of the project view: the section list's context menu (menu 140) and
// how it changes with the current row, the language and filter status panes,
// and the widest texts each list column must show.
#include "projectview/list/SectionListRules.h"

#include <array>
#include <string>
#include <vector>

namespace tamrin {

struct MenuItem {
    int id = 0;       // 0: a separator
    std::string text; // ANSI
};

// The context menu for the current row: none for icon 0 (no current row).
// frenchProject: the project's language byte; actionableRetired: the current
// section is actionable and retired.
std::vector<MenuItem> contextMenuItems(int currentIcon, bool frenchProject, bool actionableRetired,
                                       bool frenchInterface);

// "Language: English" and the like; statusFrench is the language shown.
std::string languageStatusText(bool statusFrench, bool frenchInterface);
// "Filter to: Both" (filterMode 0 both, 1 private, 2 public) when the filter
// applies (no current section, or a structured one), else "Filter to: n/a".
std::string filterStatusText(int filterMode, bool applies, bool frenchInterface);

// The widest text of each column for the number form (column 7 none); the
// list makes its columns at least this wide in its own font.
std::array<std::string, kListColumns> columnReferenceTexts(int numberForm, bool userNames, bool frenchInterface);

} // namespace tamrin
