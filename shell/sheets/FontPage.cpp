/*
 * Shows a default font's name and size, lets the user pick another in Qt's font dialog, and offers
 * the same page in a sheet of its own. The page edits a ProjectPPFont that its owner holds, so a
 * choice changes only those values until the sheet applies them. In the installer sheet,
 * setFontName has to load a slot before run shows the dialog and writes the result.
 */
#include "shell/sheets/FontPage.h"

#include "platform/CodePage1252Qt.h"
#include "shell/sheets/SheetLock.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"

#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

namespace tamrin {

FontPage::FontPage(ProjectPPFont& values) : values_(values), name_(new QLabel), size_(new QLabel)
{
    auto* form = new QFormLayout(this);
    name_->setObjectName(QStringLiteral("c1026"));
    size_->setObjectName(QStringLiteral("c1027"));
    form->addRow(sheetText("Font:", "Police :"), name_);
    form->addRow(sheetText("Size:", "Taille :"), size_);
    auto* choose = new QPushButton(sheetText("Choose Font...", "Choisir la police..."));
    choose->setObjectName(QStringLiteral("c1025"));
    form->addRow(choose);
    connect(choose, &QPushButton::clicked, this, &FontPage::chooseFont);
    refresh();
}

void FontPage::refresh()
{
    char size[16];
    // The size is padded to three places, so 10 is shown with a blank before it.
    std::snprintf(size, sizeof size, "%3d", values_.size);
    name_->setText(ansiToQString(values_.fontName));
    size_->setText(QString::fromLatin1(size));
}

void FontPage::chooseFont()
{
    bool ok = false;
    QFont initial(ansiToQString(values_.fontName));
    // Qt accepts only point sizes above zero, and the values start out with size 0.
    initial.setPointSize(std::max(1, values_.size));
    const QFont chosen = QFontDialog::getFont(&ok, initial, this, sheetText("Font", "Police"));
    if (!ok)
        return;
    values_.fontName = qStringToAnsi(chosen.family());
    // The project keeps the size in one byte, hence the limit of 255. A font set in pixels reports
    // -1 points and becomes 1.
    values_.size = std::clamp(chosen.pointSize(), 1, 255);
    refresh();
}

InstallerWordTextFontPropertySheet::InstallerWordTextFontPropertySheet(RixPIO& store, QWidget* parent)
    : SheetDialog("Text Font", "Police de caractères", parent), store_(store), page_(new FontPage(values_))
{
    addPage(page_, "Font", "Police", 167);
}

void InstallerWordTextFontPropertySheet::setFontName(int slot)
{
    slot_ = slot;
    values_.load(store_, slot);
    page_->refresh();
}

bool InstallerWordTextFontPropertySheet::run()
{
    // The slot is tested after the dialog closes, so OK writes nothing if it no longer holds a
    // project. Otherwise the result is true even when the font is unchanged.
    if (exec() != QDialog::Accepted || !store_.isSlotInUse(slot_))
        return false;
    SheetContext context{store_, checkpoints(), slot_};
    values_.apply(context, false);
    return true;
}

} // namespace tamrin
