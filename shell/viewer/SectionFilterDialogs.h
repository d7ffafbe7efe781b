#pragma once
// The dialogs before a structured section goes to an editor: SectFilter
// chooses which audience's text the filtered copy keeps and shows the
// section's counts; from it SectStandards and SectReferences list what the
// section cites.
#include "shell/viewer/SectionFilterModel.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace tamrin {

class SectFilter : public QDialog {
    Q_OBJECT
public:
    // The choice starts as preset and is written to filter at once; OK
    // writes the choice made (0 both, 1 private, 2 public).
    SectFilter(int& filter, std::string_view number, const SectionFilterData& data, int preset, bool french,
               QWidget* parent = nullptr);

    int choice() const;
    QPushButton& standardsButton() const { return *standards_; }
    QPushButton& referencesButton() const { return *references_; }
    QTreeWidget& countList() const { return *list_; }
    QRadioButton& radio(int choice) const { return *radios_[choice]; }

    void accept() override;

    // The list dialogs, opened modally by buttons 3 and 4 (tests reach them).
    void openStandards();
    void openReferences();

private:
    int& filter_;
    const SectionFilterData& data_;
    bool french_;
    QPushButton* standards_ = nullptr;
    QPushButton* references_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QRadioButton* radios_[3] = {};
};

// SectStandards (173) and SectReferences (174): one list of a summary.
class SectSummaryList : public QDialog {
    Q_OBJECT
public:
    SectSummaryList(bool standards, const SectionFilterData& data, bool french, QWidget* parent = nullptr);
    QTreeWidget& list() const { return *list_; }

private:
    QTreeWidget* list_ = nullptr;
};


} // namespace tamrin
