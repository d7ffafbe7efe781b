#pragma once
// The division-titles window: the divisions of one numbering edition with
// their English and French titles; a double click corrects a division's
// titles in the database. Only one such window is open at a time.
#include "sectiontext/databases/DivisionSet.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QRadioButton;
class QTreeWidget;

namespace tamrin {

class DivisionTitles;
class EditTitleDialog;

class DivisionTitlesWindow : public QWidget {
    Q_OBJECT
public:
    // The control ids of the edition choice, which name its radio buttons.
    static constexpr int kEdition2Radio = 1204;
    static constexpr int kEdition1Radio = 1205;

    // A new window over the database, or null (and nothing shown) when one is
    // already open or the database cannot be opened. titles, when given, is
    // loaded again after every correction.
    static DivisionTitlesWindow* open(const std::string& databasePath, DivisionTitles* titles = nullptr,
                                      QWidget* parent = nullptr);
    static int openCount();
    ~DivisionTitlesWindow() override;

    // Fills the list with the edition's divisions and selects the 1-based row.
    void fillList(int edition, int selectRow);
    int edition() const { return edition_; }
    QTreeWidget* list() const { return list_; }
    // Opens the edit dialog on the 1-based row of the list.
    void editRow(int row);
    // Runs the dialog; tests replace it (the default is exec()).
    std::function<int(EditTitleDialog&)> runDialog;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DivisionTitlesWindow(std::unique_ptr<CDAODivisionSet> set, DivisionTitles* titles, QWidget* parent);
    void chooseEdition(int edition);

    std::unique_ptr<CDAODivisionSet> set_;
    DivisionTitles* titles_;
    std::vector<DivisionRow> shown_;
    QTreeWidget* list_;
    QRadioButton* edition2_;
    QRadioButton* edition1_;
    int edition_ = 2;
};

} // namespace tamrin
