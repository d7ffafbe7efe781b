#pragma once
// Windows-1252 text at the Qt boundary, through the fixed table of
// CodePage1252.h.
#include "platform/CodePage1252.h"

#include <QString>

namespace tamrin {

QString ansiToQString(std::string_view ansi);
// Characters without a 1252 byte become replacement.
std::string qStringToAnsi(const QString& text, char replacement = '?');

} // namespace tamrin
