#pragma once
// Section text is stored in the OEM code page; the editor shows it as Unicode
// through the ANSI (1252) tables. The tables are not one-to-one, so a
// character is taken back only when it comes back as itself. The hard space
// shows as a no-break space (U+00A0), never as the '~' of the tables;
// control bytes show as their control pictures (U+2400 + byte).
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace tamrin {

QChar oemToDisplay(unsigned char oem);
QString oemToDisplay(std::string_view oem);

// The OEM byte that shows as c, or nothing when c has none (the editor
// refuses such a character).
std::optional<char> displayToOem(QChar c);
// The byte c is stored as inside a record: displayToOem's, but nothing for
// a byte that would end the record.
std::optional<char> recordByte(QChar c);
bool canStore(QStringView text);
// The first character of text that has no OEM byte, or -1.
qsizetype firstUnstorable(QStringView text);

} // namespace tamrin
