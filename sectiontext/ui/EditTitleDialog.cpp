/*
 * Carries a division's code and two titles from Windows-1252 bytes into Qt line edits, and the
 * titles back out through the getters. The getters convert whatever the edits hold at that moment,
 * after Cancel as well as after OK, so a caller goes by the dialog's result before it uses them.
 */
#include "sectiontext/ui/EditTitleDialog.h"

#include "platform/CodePage1252Qt.h"
#include "platform/StringCatalog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace tamrin {
namespace {

QString text(const char* english, const char* french)
{
    return QString::fromUtf8(interfaceLanguage() == French ? french : english);
}

// Titles are at most 80 characters: the division-titles table holds no more.
constexpr int kMaxTitle = 80;

} // namespace

EditTitleDialog::EditTitleDialog(const std::string& code, const std::string& english, const std::string& french,
                                 QWidget* parent)
    : QDialog(parent), english_(new QLineEdit(ansiToQString(english))), french_(new QLineEdit(ansiToQString(french)))
{
    setObjectName("212");
    setWindowTitle(text("Edit Division Title", "Modifier le titre de division"));
    auto* codeEdit = new QLineEdit(ansiToQString(code));
    // The numeric object names are the keys findChild looks the edits up by; a test that reaches
    // 1002, 1003 or 1004 depends on them.
    codeEdit->setObjectName("1002");
    codeEdit->setReadOnly(true);
    english_->setObjectName("1003");
    french_->setObjectName("1004");
    // setMaxLength also cuts text already in the edit: a title passed in with 85 characters is
    // held as its first 80.
    english_->setMaxLength(kMaxTitle);
    french_->setMaxLength(kMaxTitle);
    auto* form = new QFormLayout(this);
    form->addRow(text("Division:", "Division :"), codeEdit);
    form->addRow(text("English title:", "Titre anglais :"), english_);
    form->addRow(text("French title:", "Titre français :"), french_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    resize(520, sizeHint().height());
}

std::string EditTitleDialog::englishTitle() const
{
    return qStringToAnsi(english_->text());
}

std::string EditTitleDialog::frenchTitle() const
{
    return qStringToAnsi(french_->text());
}

} // namespace tamrin
