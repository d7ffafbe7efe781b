#include "editor/text/OemText.h"

#include "platform/CodePage1252.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"

#include <array>

namespace tamrin {
namespace {

constexpr unsigned char kHardSpaceByte = 0xB0;
constexpr unsigned char kTildeByte = 0x7E;
constexpr char16_t kNoBreakSpace = 0x00A0;

} // namespace

QChar oemToDisplay(unsigned char oem)
{
    // Control bytes (the replacement-null code 0x03) have no table entry.
    if (oem < 0x20) return QChar(oem);
    // The tables show the hard space as '~'; here it is the blank it prints
    // as, and a '~' stays a tilde both ways.
    if (oem == kHardSpaceByte) return QChar(kNoBreakSpace);
    return QChar(ansiToUnicode(codePages().toAnsi(oem)));
}

QString oemToDisplay(std::string_view oem)
{
    // Every row of an opened section comes through here: one lookup a byte.
    static const std::array<char16_t, 256> shown = [] {
        std::array<char16_t, 256> t{};
        for (std::size_t b = 0; b < t.size(); ++b)
            t[b] = oemToDisplay(static_cast<unsigned char>(b)).unicode();
        return t;
    }();
    QString out(static_cast<qsizetype>(oem.size()), Qt::Uninitialized);
    QChar* to = out.data();
    for (char c : oem)
        *to++ = QChar(shown[static_cast<unsigned char>(c)]);
    return out;
}

std::optional<char> displayToOem(QChar c)
{
    if (c.unicode() == kNoBreakSpace) return static_cast<char>(kHardSpaceByte);
    if (c.unicode() == u'~') return static_cast<char>(kTildeByte);
    const std::optional<unsigned char> ansi = unicodeToAnsi(c.unicode());
    // Control characters would end or split a record.
    if (!ansi || *ansi < 0x20) return std::nullopt;
    const std::uint8_t oem = codePages().toOem(*ansi);
    // The ANSI fallbacks ('E' for the euro sign, ...) would change the
    // character; only a byte that shows as the same character is taken.
    if (codePages().toAnsi(oem) != *ansi) return std::nullopt;
    return static_cast<char>(oem);
}

qsizetype firstUnstorable(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!displayToOem(text[i])) return i;
    return -1;
}

bool canStore(QStringView text) { return firstUnstorable(text) < 0; }

} // namespace tamrin
