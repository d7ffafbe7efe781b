#pragma once
// A text held in code in English and French (UTF-8 literals), given in the
// interface language as the ANSI bytes the core shows.
#include "platform/CodePage1252.h"
#include "platform/StringCatalog.h"

#include <string>

namespace tamrin {

inline std::string bilingual(const char* english, const char* french)
{
    return utf8ToAnsi(interfaceLanguage() == French ? french : english);
}

} // namespace tamrin
