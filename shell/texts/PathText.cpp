/*
 * Accepts the UTF-8 reading only when encoding it again gives the same bytes, because fromUtf8
 * replaces invalid sequences instead of failing.
 */
#include "shell/texts/PathText.h"

#include "platform/CodePage1252.h"

#include <QByteArray>

namespace tamrin {

QString pathText(std::string_view bytes)
{
    const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const QString utf8 = QString::fromUtf8(raw);
    if (utf8.toUtf8() == raw)
        return utf8;
    return QString::fromStdString(ansiToUtf8(bytes));
}

} // namespace tamrin
