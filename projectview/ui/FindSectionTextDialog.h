#pragma once
// The find dialog (template 423): the text to find and, in replace mode, its
// replacement; the match options; which parts of a section and which kinds of
// line are searched; what the report shows. Controls carry their ids as
// object names.
#include "sectiontext/meta/FindTextSettings.h"

#include <QDialog>

#include <map>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;

namespace tamrin {

class FindSectionTextDialog : public QDialog {
    Q_OBJECT
public:
    // stored: the settings the dialog starts from and writes back on OK.
    // display: the caller's copy (scope 3 when forced, language selector,
    // project language and filter in spare[1] and spare[2]).
    FindSectionTextDialog(FindTextSettings& stored, const FindTextSettings& display, bool replace,
                          bool radiosEnabled, QWidget* parent = nullptr);

    QAbstractButton* box(int id) const;
    QLineEdit* findEdit() const { return find_; }
    QLineEdit* replaceEdit() const { return replaceText_; }
    void accept() override;

private:
    QAbstractButton* addBox(int id, const char* english, const char* french, bool checked);
    void followBoxes();

    FindTextSettings& stored_;
    FindTextSettings display_;
    bool radiosEnabled_;
    std::map<int, QAbstractButton*> boxes_;
    QButtonGroup* scope_ = nullptr;
    QLineEdit* find_ = nullptr;
    QLineEdit* replaceText_ = nullptr;
    QLabel* languageLine_ = nullptr;
    QLabel* filterLine_ = nullptr;
};

} // namespace tamrin
