#pragma once
// Dialog texts held in code in English and French, and the ANSI bytes of the
// core shown in and read from widgets.
#include "platform/CodePage1252Qt.h"
#include "platform/StringCatalog.h"

#include <QString>

namespace tamrin {

inline QString uiText(const char* english, const char* french)
{
    return QString::fromUtf8(interfaceLanguage() == French ? french : english);
}

inline QString fromAnsi(const std::string& ansi) { return ansiToQString(ansi); }
inline std::string toAnsi(const QString& text) { return qStringToAnsi(text); }

} // namespace tamrin
