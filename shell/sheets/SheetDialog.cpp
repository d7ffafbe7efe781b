/*
 * Builds the tabbed dialog and keeps its help contexts and page notifications in step with the
 * tabs. Pages come in through addPage, whose order gives the index used for both helpContexts_ and
 * onPageShown. Notifications are held back until the first show, then follow each tab change.
 */
#include "shell/sheets/SheetDialog.h"

#include "platform/StringCatalog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tamrin {

QString sheetText(const char* english, const char* french)
{
    return QString::fromUtf8(interfaceLanguage() == French ? french : english);
}

SheetDialog::SheetDialog(const char* englishTitle, const char* frenchTitle, QWidget* parent)
    : QDialog(parent), tabs_(new QTabWidget(this))
{
    setWindowTitle(sheetText(englishTitle, frenchTitle));
    setModal(true);
    // Every page's tab stays in view: the sheet grows to hold them all
    // rather than hiding some behind scroll arrows.
    tabs_->tabBar()->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(sheetText("Cancel", "Annuler"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(sheetText("Help", "Aide"), QDialogButtonBox::HelpRole);
    ok->setObjectName(QStringLiteral("c1"));
    cancel->setObjectName(QStringLiteral("c2"));
    help->setObjectName(QStringLiteral("c9"));
    ok->setDefault(true);
    // accept is virtual, so a derived sheet's override runs here when OK is pressed.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        const int page = tabs_->currentIndex();
        if (showHelp && page >= 0 && helpContexts_[static_cast<std::size_t>(page)] != 0)
            showHelp(helpContexts_[static_cast<std::size_t>(page)]);
    });
    // Adding the first tab to an empty QTabWidget already emits currentChanged, so shownOnce_
    // keeps onPageShown quiet while pages are being added; index is -1 when no tab is left.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (shownOnce_ && onPageShown && index >= 0)
            onPageShown(index);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

void SheetDialog::addPage(QWidget* page, const char* english, const char* french, int helpContext)
{
    tabs_->addTab(page, sheetText(english, french));
    // One entry per tab, pushed in tab order: a tab added without its context would break the
    // lookup in the Help handler.
    helpContexts_.push_back(helpContext);
}

void SheetDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        if (onPageShown)
            onPageShown(tabs_->currentIndex());
    }
}

} // namespace tamrin
