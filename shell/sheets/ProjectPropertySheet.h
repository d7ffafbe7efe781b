#pragma once
// The project property sheet: General, Page Format, Paragraph Format and
// Font pages over one project's values. Nothing reaches the project until OK;
// then the pages are applied in order and the header layout is refitted.
#include "shell/sheets/ProjectSheetValues.h"
#include "shell/sheets/SheetDialog.h"

#include <array>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tamrin {

class ChkPoint;
class RixPIO;
class SheetMessages;

class ProjectPropertySheet : public SheetDialog {
    Q_OBJECT
public:
    // numberForm: the project view's widest section number form, -1 without a view.
    ProjectPropertySheet(RixPIO& store, ChkPoint* checkpoints, int slot, SheetMessages& messages, QWidget* parent,
                         int numberForm = -1);
    // Asks for a text file to embed (the application's prompt); none when cancelled.
    std::function<std::optional<std::string>()> chooseTextFile;

    // Runs the sheet; on OK applies it and says what could not be done.
    int run();
    const ProjectSheetValues& values() const { return values_; }
    const ProjectSheetOutcome& outcome() const { return outcome_; }

    void accept() override;

private:
    QWidget* makeGeneralPage();
    QWidget* makePageFormatPage();
    QWidget* makeParaFormatPage();
    QWidget* makeHeaderPage();
    QWidget* makeListOfContentsPage();
    void chooseEmbeddedFile(int which);
    void showGeneralPage();
    void showParaButtons(IndentFormat format);
    void confirmThen(int stringId, const std::function<void()>& work);
    // Widgets to values.
    void takeValues();

    RixPIO& store_;
    ChkPoint* checkpoints_;
    int slot_;
    SheetMessages& messages_;
    ProjectSheetValues values_;
    ProjectSheetOutcome outcome_;

    QRadioButton* french_ = nullptr;
    QLineEdit* title_ = nullptr;
    QPushButton* resetFormats_ = nullptr;
    QPushButton* saveDefaults_ = nullptr;
    QPushButton* builtInDefaults_ = nullptr;
    QLineEdit* width_ = nullptr;
    std::array<QLineEdit*, 4> margins_{};
    QLabel* lineLength_ = nullptr;
    QCheckBox* topLine_ = nullptr;
    QCheckBox* flag0Clear_ = nullptr;
    QCheckBox* justify_ = nullptr;
    std::array<QLineEdit*, ProjectPPParaFormat::kNumbers> numbers_{};
    QPushButton* rixFormat_ = nullptr;
    QPushButton* cscFormat_ = nullptr;
    QRadioButton* type2_ = nullptr;
    QPushButton* resetCustom_ = nullptr;
    std::array<QCheckBox*, 5> locOptions_{};
    QLineEdit* suffix_ = nullptr;
    std::array<QLineEdit*, 2> embeddedNames_{};
};

} // namespace tamrin
