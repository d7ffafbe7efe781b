#pragma once
// The project window: the section list (a form with three check boxes and the
// count box above the list view), the division tree pane and the section
// viewer pane side by side in a splitter. It owns the project's list model.
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTreeView;

namespace tamrin {

class CTamrinPView;
class DivisionTitles;
class FrameMessages;
class StatusPanes;
class PFileViewers;
class SectionTreeModel;
class RixPIO;
class SYSIO;

// The tree pane and the viewer pane, made by the program around the window;
// without a maker the window has a plain tree and an empty viewer.
struct ViewerPanes {
    QTreeView* tree = nullptr;
    QWidget* viewer = nullptr;
};
using ViewerPaneMaker =
    std::function<ViewerPanes(PFileViewers& model, SectionTreeModel& tree, QWidget* treeParent, QWidget* viewerParent)>;

class CChildPFrm : public QWidget {
    Q_OBJECT
public:
    // The control ids of the list form, which name its widgets.
    static constexpr int kStructuredBox = 1313;
    static constexpr int kByDivisionBox = 1314;
    static constexpr int kHiddenCount = 1316;
    static constexpr int kCapacity = 1317;
    static constexpr int kRemovedBox = 1319;
    // The list settings the boxes stand for (the window message's numbers).
    static constexpr int kListByDivision = 1;
    static constexpr int kShowStructured = 2;
    static constexpr int kShowRetired = 4;

    CChildPFrm(RixPIO& store, SYSIO& settings, DivisionTitles* titles, int slot, QWidget* parent = nullptr,
               const ViewerPaneMaker& makePanes = {});
    ~CChildPFrm() override;

    PFileViewers& listModel() const { return *viewers_; }
    CTamrinPView& listView() const { return *view_; }
    QSplitter& mainSplitter() const { return *main_; }
    SectionTreeModel& treeModel() const { return *treeModel_; }
    QLabel& capacityLabel() const { return *capacity_; }
    QLineEdit& countBox() const { return *count_; }
    QTreeView& treeView() const { return *tree_; }
    QWidget& listForm() const { return *listForm_; }
    QWidget& treeForm() const { return *treeForm_; }
    QWidget& viewerPane() const { return *viewer_; }

    // The main window's status panes; panes 1 and 3 start blank.
    void setStatusPanes(StatusPanes* panes);
    // The main frame's message dispatcher: a box click goes to it as the list
    // setting message; without one (or when it does not handle it) the frame
    // applies the setting itself.
    void setFrameMessages(FrameMessages* messages) { messages_ = messages; }

    // A list setting changed (box 1, 2 or 4, state 0 or 1); 0 only refreshes.
    void applyListSetting(int setting, int state);
    // The list pane or the tree pane became active.
    void onListActivated();
    void onTreeActivated();
    // One of the two forms became active: its pane's view takes the focus.
    void onFormActivated(QWidget* form);
    // Shows the frame (maximised when the settings ask for it) with the
    // list's stored column order.
    void activateFrame();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColumns(int list, int tree, int viewer, int listLayout);
    void showCounts();
    void showAutoSave();
    void setPane(int pane, const QString& text);

    SYSIO& settings_;
    std::unique_ptr<SectionTreeModel> treeModel_;
    std::unique_ptr<PFileViewers> viewers_;
    QSplitter* main_ = nullptr;
    // The list and tree widths the user dragged to (kept in the profile).
    std::optional<std::pair<int, int>> kept_;
    CTamrinPView* view_ = nullptr;
    QCheckBox* byDivision_ = nullptr;
    QCheckBox* structured_ = nullptr;
    QCheckBox* retired_ = nullptr;
    QLabel* capacity_ = nullptr;
    QLineEdit* count_ = nullptr;
    QTreeView* tree_ = nullptr;
    QWidget* listForm_ = nullptr;
    QWidget* treeForm_ = nullptr;
    QWidget* viewer_ = nullptr;
    StatusPanes* panes_ = nullptr;
    FrameMessages* messages_ = nullptr;
};

} // namespace tamrin
