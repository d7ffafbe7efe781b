/*
 * Converts character by character between 1252 bytes and QString, leaving the mapping itself to
 * the shared table functions.
 */
#include "platform/CodePage1252Qt.h"

#include <QList>

namespace tamrin {

QString ansiToQString(std::string_view ansi)
{
    QString out;
    out.reserve(static_cast<qsizetype>(ansi.size()));
    for (unsigned char c : ansi)
        out.append(QChar(ansiToUnicode(c)));
    return out;
}

std::string qStringToAnsi(const QString& text, char replacement)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // toUcs4 joins surrogate pairs, so a character beyond U+FFFF becomes one replacement, not two.
    for (char32_t cp : text.toUcs4()) {
        const auto b = unicodeToAnsi(cp);
        out += b ? static_cast<char>(*b) : replacement;
    }
    return out;
}

} // namespace tamrin
