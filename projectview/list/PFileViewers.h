#pragma once
// The section list of one project window, as a table model over the project
// store: one row per listed section, division separator rows when listing by
// division, counters for the commands' states, and the list's own sort order.
// The view's QItemSelectionModel holds the selection; the model selects rows
// through it when asked.
#include "projectview/list/CurrentRow.h"
#include "projectview/list/SectionListRules.h"
#include "store/project/RixPIO.h"
#include "store/undo/ViewRefresher.h"

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamrin {

class DivisionTitles;
class HeaderChange;
class ListHeaderWindow;
class SectionTreeModel;
class SYSIO;

class PFileViewers : public QAbstractTableModel, public ViewRefresher {
    Q_OBJECT
public:
    enum Role {
        IconRole = Qt::UserRole + 1, // int: the section-state image
        OverlayRole,                 // bool: overlay image 5 is drawn
        IndentRole,                  // int: indent steps
        GhostedRole,                 // bool: drawn ghosted (retired)
        CodenumRole,                 // int: the row's codenum, 0x8000 for a separator
        DivisionRole,                // int: a separator's division index, -1 for a section
    };
    static constexpr int kCounters = 12;

    // The project window's list check boxes; without a frame the settings stand in.
    struct ListBoxes {
        bool byDivision = false;
        bool showRetired = false;
        bool showStructured = true;
    };

    PFileViewers(RixPIO& store, SYSIO& settings, DivisionTitles* titles, QObject* parent = nullptr);
    ~PFileViewers() override;

    int slot() const { return slot_; }
    RixPIO& store() const { return store_; }
    SYSIO& settings() const { return settings_; }
    bool frenchInterface() const { return french_; }
    // The auto-save flag of the model's project (false without one).
    bool autoSaves() const { return store_.isSlotInUse(slot_) && store_.slot(slot_).autoSave != 0; }
    void setSlot(int slot) { slot_ = slot; }
    void setListBoxes(std::optional<ListBoxes> boxes) { boxes_ = boxes; }
    // The tree pane's model, filled by every refresh; none without a tree.
    void setTreeModel(SectionTreeModel* tree) { tree_ = tree; }
    // The view's selection; rows are selected through it.
    void setSelectionModel(QItemSelectionModel* selection) { selection_ = selection; }
    // The tree pane's selection; selectTreeItem selects through it.
    void setTreeSelectionModel(QItemSelectionModel* selection) { treeSelection_ = selection; }

    // Selects the tree node of code (its version node, or its chain node when
    // that has no versions); false when it has none. While it selects,
    // selectingTree() is true, so the tree pane can tell its own selections apart.
    bool selectTreeItem(codenum code);
    bool selectingTree() const { return selectingTree_; }
    // The TrackListToTree setting: the tree follows the list's current section.
    bool trackListToTree() const;

    // The header window reads this model; nullptr detaches it. The window's
    // editor gets headerWindowCallback as its owner.
    void attachHeaderWindow(ListHeaderWindow* window);
    ListHeaderWindow* headerWindow() const { return headerWindow_; }
    // Fills the header window's cells with code's header; false when there is
    // nothing to show or the section cannot be read.
    bool drawAHeader(codenum code);
    codenum headerSection() const { return headerSection_; }
    // The header editor's owner: 254 may an edit start, 248 resized, else a change code.
    int headerWindowCallback(const std::string& text, std::uint32_t codeWord);
    // 1 when no section of the project is open for editing (else message 260 and 0).
    int countOpenSections();
    void changeHeader(int code, const std::string& text, bool changed);
    void resizeHeader();

    // The list's column order (column shown at each position), read from the
    // settings at construction; written back to them when the model goes, if
    // it was changed.
    using ColumnOrder = std::array<int, kListColumns>;
    const ColumnOrder& columnOrder() const { return columnOrder_; }
    void setColumnOrder(const ColumnOrder& order);

    // The project window's boxes changed: the next refresh lays the columns out again.
    void setRelayoutByDivision() { relayoutByDivision_ = true; }
    void setRelayoutRetired() { relayoutRetired_ = true; }

    // Empties and refills the list from the store in one model reset, selects
    // selectedCodenum again and sorts by sortMode (99 counts as 0).
    void refreshViews(bool keepPosition, int sortMode) override;
    // Whether the last refresh asked to keep the list's scroll position.
    bool keepPositionAsked() const { return keepPosition_; }

    // Selects and makes current every row of code, clearing the other rows;
    // a code with bit 15 set only becomes selectedCodenum.
    void selectSection(codenum code);
    codenum selectedCodenum() const { return selectedCodenum_; }

    // Counters 1-12 (index 0-11) of the last count pass, and its number form.
    struct Count {
        std::array<int, kCounters> counters{};
        std::array<int, kDivisionIndexes> divisions{};
        int numberForm = 0;
    };
    // The count pass over the listed sections; also gives each its list position.
    Count countSections(const SectAttrFilter& filter, bool skipRetired, bool hideStructured, bool byDivision);
    const std::array<int, kCounters>& counters() const { return count_.counters; }
    const std::array<int, kDivisionIndexes>& divisionCounts() const { return count_.divisions; }
    int total() const;
    int numberForm() const { return count_.numberForm; }
    bool byDivision() const { return byDivision_; }
    bool showRetired() const { return showRetired_; }
    int sortMode() const { return sortMode_; }
    // The sections the project's store holds, as its capacity counts them
    // ((groups - 1) x 64 plus the last group's items); -1 for a project of 12
    // groups or fewer, whose capacity is not shown.
    int capacitySections() const;
    // Counter 10 as the count box shows it: up to 999, "****" above.
    std::string structuredLeftOutText() const;

    // The list's column widths over total, by the current number form and
    // boxes; no shown column narrower than its minimum (what its widest text
    // needs in the list's font).
    std::array<int, kListColumns> columnWidths(int total, const std::array<int, kListColumns>& minimums = {}) const;
    bool columnShown(int column) const;

    // The current row: set by clicks and arrow keys, checked again against the
    // store after every refresh (an undo may have dropped its section).
    const CurrentRow& current() const { return current_; }
    bool makeRowCurrent(int row);
    void clearCurrent() { current_.clear(); }
    // The rows a division selection takes: -1 every plain section (not
    // retired, structured or external), kExternalDivision the external
    // entries, else the plain sections of that division; as row ranges.
    QItemSelection divisionSelection(int division) const;

    // Row of a section (its first row), -1 when it has none.
    int rowOf(codenum code) const;
    codenum codenumAt(int row) const;
    bool isSeparator(int row) const;
    // ANSI text of a cell, as stored (tests and the sort read these).
    const std::string& cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorting a column refreshes with that sort mode (the view's header clicks).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // After every refresh, with the structured-left-out text of the count box.
    void refreshed();
    // After a refresh that changed the number form, or after a box change:
    // the list's columns are to be laid out again.
    void columnsNeedRelayout();
    // selectTreeItem selected this node: the tree pane makes it visible.
    void treeItemSelected(const QModelIndex& node);

private:
    struct Row {
        codenum code = kNoSection;
        std::array<std::string, kListColumns> cells;
        int icon = 0;
        int indent = 0;
        bool ghosted = false;
        bool overlay = false;
        int division = -1;
        std::uint16_t master = 0;
        std::uint16_t base = 0;
        int marker = 0;     // the key's marker byte
        codenum head = kNoSection;
        int sectionDivision = -1; // the division index of a section row
        bool plain = false;       // kind 0, not retired, structured or external
        bool externalEntry = false;
    };

    static SectAttrFilter listFilter();
    void populate(bool hideStructured);
    bool drawItemAttributes(codenum code, const std::string& numberText, int division);
    void addSeparators();
    void addTreeNodes(codenum code, const SectionEntry& entry, const std::string& user);
    void sortRows();
    void reselect();
    void recheckCurrent();

    RixPIO& store_;
    SYSIO& settings_;
    DivisionTitles* titles_;
    QPointer<QItemSelectionModel> selection_;
    QPointer<QItemSelectionModel> treeSelection_;
    SectionTreeModel* tree_ = nullptr;
    ListHeaderWindow* headerWindow_ = nullptr;
    std::unique_ptr<HeaderChange> pendingTexts_; // a header change between its begin and end
    codenum headerSection_ = kNoSection;
    ColumnOrder columnOrder_{};
    ColumnOrder savedColumnOrder_{};
    bool selectingTree_ = false;
    bool relayoutByDivision_ = false;
    bool relayoutRetired_ = false;
    int layoutForm_ = -1; // the number form the columns were last laid out for
    std::optional<ListBoxes> boxes_;
    int slot_ = -1;
    bool french_ = false;
    bool byDivision_ = false;
    bool showRetired_ = false;
    bool keepPosition_ = false;
    int sortMode_ = 0;
    codenum selectedCodenum_ = kNoSection;
    Count count_;
    CurrentRow current_;
    std::vector<Row> rows_;
    std::vector<int> rowOfLocal_; // by the codenum's low 12 bits
};

} // namespace tamrin
