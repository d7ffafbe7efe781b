#pragma once
// The record viewer of the section cross-reference database: one record at a
// time (numbers and titles in both editions), with buttons to move through
// the table.
#include "sectiontext/databases/SectionTitlesSet.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace tamrin {

class SectionTitlesView : public QWidget {
    Q_OBJECT
public:
    // The viewer over the database; its records are read when first shown.
    explicit SectionTitlesView(std::string databasePath = {}, QWidget* parent = nullptr);

    // The record set, made on first request and kept for the view's life.
    CDAOSectionTitlesSet& recordSet();
    // Opens the set and shows the first record; false when it cannot be opened.
    bool initialUpdate();
    void showRecord(int index);
    int recordIndex() const { return index_; }
    int recordCount() const { return static_cast<int>(rows_.size()); }
    QLineEdit* field(int n) const { return fields_[static_cast<std::size_t>(n)]; }

private:
    std::string path_;
    std::unique_ptr<CDAOSectionTitlesSet> set_;
    std::vector<SectionXrefRow> rows_;
    std::array<QLineEdit*, 6> fields_{};
    std::array<QCheckBox*, 3> flags_{};
    int index_ = -1;
};

} // namespace tamrin
