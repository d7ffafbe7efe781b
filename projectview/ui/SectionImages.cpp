/*
 * Draws a section-state icon from a table that gives each image number a colour and a mark. The
 * number is the table index, so the rows must stay in number order. Nothing is cached: each call
 * paints a new pixmap.
 */
#include "projectview/ui/SectionImages.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace tamrin {

namespace {

struct Look {
    QRgb colour;
    const char* mark;
};

// One look per image: open, saved, invalid, masters, filtered, attribute
// states, externals, divisions, project links, tree root.
constexpr std::array<Look, SectionImages::kCount> kLooks{{
    {0x00000000, ""},  {0xff3a7bd5, "S"}, {0xffe0a020, "O"}, {0xff2e9e4f, "V"}, {0xffc03030, "!"},
    {0xffd04040, "*"}, {0xff6a5acd, "M"}, {0xff8b4513, "B"}, {0xff20a0a0, "F"}, {0xff1e90ff, "1"},
    {0xff4169e1, "2"}, {0xff708090, "7"}, {0xff9370db, "L"}, {0xff556b2f, "X"}, {0xffa0522d, "D"},
    {0xff6b8e23, "P"}, {0xff808000, "x"}, {0xff505050, "#"}, {0xff2f4f4f, "J"}, {0xffa9a9a9, "j"},
    {0xff3a7bd5, ""},  {0xff3a7bd5, ""},  {0xff3a7bd5, ""},  {0xff3a7bd5, ""},  {0xff3a7bd5, ""},
    {0xff3a7bd5, ""},  {0xff996515, "P"}, {0xffcc8a1a, "P"},
}};

} // namespace

QIcon SectionImages::icon(int number)
{
    // Image 0 and numbers outside the table give a null icon, so row 0 of the table only keeps
    // index and number equal.
    if (number <= 0 || number >= kCount)
        return {};
    const Look& look = kLooks[static_cast<std::size_t>(number)];
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The overlay is a bare dot in the lower right corner; the rest stays transparent, so the
    // image under it shows through.
    if (number == kOverlay) {
        p.setBrush(QColor::fromRgba(look.colour));
        p.setPen(Qt::NoPen);
        p.drawEllipse(9, 9, 6, 6);
        return QIcon(pixmap);
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromRgba(look.colour));
    p.setPen(QColor::fromRgba(look.colour).darker(140));
    // The half-pixel offset puts the one-pixel border on whole pixels, 1 to 2 and 14 to 15, so it
    // stays sharp with antialiasing.
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(look.mark));
    return QIcon(pixmap);
}

} // namespace tamrin
