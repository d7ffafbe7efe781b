#include "editor/text/OemText.h"

#include "platform/CodePage1252.h"
#include "sectiontext/lineformat/ANSI_OEM_Cnvrt.h"

#include <array>

namespace tamrin {
namespace {

constexpr unsigned char kHardSpaceByte = 0xB0;
constexpr unsigned char kTildeByte = 0x7E;
constexpr char16_t kNoBreakSpace = 0x00A0;
// Control bytes show as their pictures (U+2400 + byte): a carriage return,
// form feed or the like inside a record would otherwise end a row on screen.
constexpr char16_t kControlPictures = 0x2400;
constexpr unsigned char kFirstPrintable = 0x20;

} // namespace

QChar oemToDisplay(unsigned char oem)
{
    // Control bytes (the replacement-null code 0x03) have no table entry.
    if (oem < kFirstPrintable) return QChar(static_cast<char16_t>(kControlPictures + oem));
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
    if (c.unicode() >= kControlPictures && c.unicode() < kControlPictures + kFirstPrintable)
        return static_cast<char>(c.unicode() - kControlPictures);
    const std::optional<unsigned char> ansi = unicodeToAnsi(c.unicode());
    // Control characters themselves would end or split a record.
    if (!ansi || *ansi < kFirstPrintable) return std::nullopt;
    const std::uint8_t oem = codePages().toOem(*ansi);
    // The ANSI fallbacks ('E' for the euro sign, ...) would change the
    // character; only a byte that shows as the same character is taken.
    if (codePages().toAnsi(oem) != *ansi) return std::nullopt;
    return static_cast<char>(oem);
}

std::optional<char> recordByte(QChar c)
{
    const std::optional<char> oem = displayToOem(c);
    // A line feed ends the record wherever it stands: the row would come
    // back as two.
    if (oem == '\n') return std::nullopt;
    return oem;
}

qsizetype firstUnstorable(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!recordByte(text[i])) return i;
    return -1;
}

bool canStore(QStringView text) { return firstUnstorable(text) < 0; }

} // namespace tamrin
