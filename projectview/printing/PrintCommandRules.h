#pragma once
// The project view's print commands over a language: which language each
// passes on and when each is enabled, as pure functions.
#include "platform/CommandIds.h"
#include "projectview/operations/CommandScopes.h"

namespace tamrin {

inline constexpr int kPrintCommands[] = {cmdid::PrintBoth, cmdid::PrintCurrent, cmdid::PrintOther,
                                         cmdid::PrintInterleaved};

// 1 English, 2 French, 3 both; viewFrench: the view shows French.
int printCommandLanguage(int id, bool viewFrench);
// Both-language commands need a section; the current- and other-language
// ones need sections in both languages.
bool printCommandEnabled(int id, const ProjectLanguages& project);

} // namespace tamrin
