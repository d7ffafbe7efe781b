#pragma once
// The section-header window's editor: the header cells laid out on a grid of
// character columns and lines, bars between them that the user drags in
// resize mode, and the controls beside them. Every drag goes to the layout
// model, which snaps it to whole characters and lines or undoes it.
#include "projectview/headers/HeaderLayoutModel.h"
#include "projectview/list/ListHeaderWindow.h"
#include "store/project/Codenum.h"

#include <QFont>
#include <QWidget>

#include <array>

namespace tamrin {

class PFileViewers;
class RixHeaderControls;
class RixHeaderItem;
class RixPIO;
class SYSIO;

class StdHeadSplit : public QWidget, public ListHeaderWindow {
    Q_OBJECT
public:
    static constexpr int kMargin = 4;
    static constexpr int kBar = 11;

    StdHeadSplit(RixPIO& store, SYSIO& settings, int slot, codenum code, QWidget* parent = nullptr);
    ~StdHeadSplit() override;

    HeaderLayoutModel& model() { return model_; }
    RixHeaderControls& controls() const { return *controls_; }
    RixHeaderItem* cell(int item) const { return cells_[static_cast<std::size_t>(item - 1)]; }
    int headerRows() const { return model_.edited().rows; }

    // ListHeaderWindow
    void attachListModel(PFileViewers* model) override { listModel_ = model; }
    HeaderLayoutModel* headerLayoutModel() override { return &model_; }
    void headerContentChanged() override;

    // The window's two buttons (also the project view's header commands).
    void pressLeft();
    void pressRight();
    // The project's layout changed elsewhere: reload it, measure and lay out again.
    void onHeaderLayoutChanged();

    // Where the bars are, in this widget: a column bar after a pane (type 1
    // row -1; type 2 the pair's row), a row bar under a pane, the bar under
    // the whole header.
    QPoint columnBarPoint(int row, int pane) const;
    QPoint rowBarPoint(int pane) const;
    QPoint headerBarPoint() const;
    QRect cellRect(int item) const;
    QRect headerRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Column, Row, Header };
    void measureCellFont();
    void relayout();
    void refreshCells();
    void applyMode();
    void collectTypedTexts();
    int topRow() const;
    int paneFirstItem(int row, int pane) const;
    bool perSectionLayouts() const;

    RixPIO& store_;
    SYSIO& settings_;
    int slot_;
    HeaderLayoutModel model_;
    std::array<RixHeaderItem*, 6> cells_{};
    RixHeaderControls* controls_ = nullptr;
    PFileViewers* listModel_ = nullptr;
    QFont cellFont_;
    Drag drag_ = Drag::None;
    int dragRow_ = -1;
    int dragPane_ = -1;
    QPoint dragAt_;
};

// The cell font of a project font: "Courier New" is Liberation Mono here,
// sized so that every character is a whole number of pixels wide.
QFont headerCellFont(const std::string& fontName, int points, bool narrowScreen);

} // namespace tamrin
