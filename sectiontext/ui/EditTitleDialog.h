#pragma once
// The dialog that corrects one division's titles: the code is shown, the
// English and French titles can be changed.
#include <QDialog>

#include <string>

class QLineEdit;

namespace tamrin {

class EditTitleDialog : public QDialog {
    Q_OBJECT
public:
    EditTitleDialog(const std::string& code, const std::string& english, const std::string& french,
                    QWidget* parent = nullptr);
    // ANSI (Windows-1252) texts as typed.
    std::string englishTitle() const;
    std::string frenchTitle() const;
    QLineEdit* englishEdit() const { return english_; }
    QLineEdit* frenchEdit() const { return french_; }

private:
    QLineEdit* english_;
    QLineEdit* french_;
};

} // namespace tamrin
