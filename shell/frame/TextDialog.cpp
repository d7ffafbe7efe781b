/*
 * Builds a modal dialog from the caption and lines stored under a number, runs it and tells
 * whether it was accepted.
 */
#include "shell/frame/TextDialog.h"

#include "platform/StringCatalog.h"
#include "shell/texts/LanguageTexts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamrin {

bool runTextDialog(int id, bool withCancel, QWidget* parent)
{
    // id must have an entry in the dialog texts, because its caption and lines are read straight
    // away.
    const DialogText* text = dialogText(id);
    QDialog dialog(parent);
    dialog.setObjectName(QString("dialog%1").arg(id));
    dialog.setWindowTitle(QString::fromUtf8(uiText(text->caption)));
    auto* layout = new QVBoxLayout(&dialog);
    for (const Bilingual& line : text->lines)
        layout->addWidget(new QLabel(QString::fromUtf8(uiText(line))));
    auto* buttons = new QDialogButtonBox(withCancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                                    : QDialogButtonBox::Ok);
    // The Cancel button exists only when asked for, so that is tested first. OK reads the same in
    // both languages.
    if (withCancel && interfaceLanguage() == French)
        buttons->button(QDialogButtonBox::Cancel)->setText("Annuler");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Cancel, Escape and the close box all give false.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace tamrin
