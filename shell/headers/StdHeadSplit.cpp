/*
 * Places the header cells on a character grid, turns drags of the bars between them into layout
 * changes, and runs the two buttons' mode changes. The cell font gives the pixel size of one
 * column and one line, and cellRect uses it to turn the model's columns and rows into pixels, from
 * which the column and row bars are found. A press picks a bar, moves only shift a dashed line,
 * and the release hands a pixel offset to the model. Text, layout and mode live in the model and
 * the cells are rewritten from it, so typed text has to be collected before a refresh.
 */
#include "shell/headers/StdHeadSplit.h"

#include "platform/CodePage1252Qt.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "projectview/list/PFileViewers.h"
#include "shell/headers/RixHeaderControls.h"
#include "shell/headers/RixHeaderItem.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextEdit>

#include <cmath>

namespace tamrin {

namespace {

using namespace hdritem;

constexpr int kNarrowScreen = 900;
constexpr int kNarrowMaxPoints = 9;
constexpr int kGrab = 4; // pixels either side of a bar that still take it

} // namespace

// Ten points are 13.3 pixels, rounded to 13 and cut to 10, so a Liberation Mono character is 6
// pixels wide; twelve points are 16 pixels, cut to 15, and 9 wide. A size of zero or less counts
// as ten points, and on a narrow screen the limit of nine applies after that default.
QFont headerCellFont(const std::string& fontName, int points, bool narrowScreen)
{
    if (points <= 0)
        points = 10;
    if (narrowScreen)
        points = std::min(points, kNarrowMaxPoints);
    // Liberation Mono is 0.6 em wide: a pixel size in fives gives whole pixels.
    const int pixels = std::max(10, static_cast<int>(std::lround(points * 96.0 / 72.0)) / 5 * 5);
    QFont font(fontName.empty() || fontName == "Courier New" ? QString("Liberation Mono") : QString::fromStdString(fontName));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(pixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The order matters: the cells refer to the model, and measureCellFont sets the font on the cells
// and the controls, so both must exist before it runs. The cells and controls are children of this
// widget, which deletes them.
StdHeadSplit::StdHeadSplit(RixPIO& store, SYSIO& settings, int slot, codenum code, QWidget* parent)
    : QWidget(parent), store_(store), settings_(settings), slot_(slot)
{
    setObjectName("VertFill");
    model_.setStore(&store, &settings, slot);
    int rows = 0;
    model_.setLayoutFor(store, settings, slot, code, rows);
    for (int item = 1; item <= 6; ++item)
        cells_[static_cast<std::size_t>(item - 1)] = new RixHeaderItem(model_, item, this);
    controls_ = new RixHeaderControls(this);
    connect(controls_, &RixHeaderControls::leftPressed, this, &StdHeadSplit::pressLeft);
    connect(controls_, &RixHeaderControls::rightPressed, this, &StdHeadSplit::pressRight);
    measureCellFont();
    applyMode();
}

StdHeadSplit::~StdHeadSplit()
{
    // The list model is cleared only if it still points here, so a window attached later is not
    // detached by this one going away.
    if (listModel_ && listModel_->headerWindow() == this)
        listModel_->attachHeaderWindow(nullptr);
}

bool StdHeadSplit::perSectionLayouts() const { return settings_.settings.ViewHeaderSectionLayout != 0; }

void StdHeadSplit::measureCellFont()
{
    std::string name = "Courier New";
    int points = 10;
    // A slot that is not in use has no header to read, so the name and size set above stand.
    if (store_.isSlotInUse(slot_)) {
        const FormatSettings& format = store_.slot(slot_).header->format;
        name = RixPIO::fontName(format);
        if (format.fontSize > 0)
            points = format.fontSize;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const bool narrow = screen && screen->availableGeometry().width() < kNarrowScreen;
    cellFont_ = headerCellFont(name, points, narrow);
    const QFontMetricsF metrics(cellFont_);
    // These two whole numbers are the grid unit for placing cells and for the bars. The line
    // height is rounded up so that a line of text is not cut off.
    model_.setMetrics(static_cast<int>(std::lround(metrics.horizontalAdvance('M'))),
                      static_cast<int>(std::ceil(metrics.lineSpacing())));
    for (RixHeaderItem* c : cells_)
        c->setFont(cellFont_);
    controls_->setRulerFont(cellFont_);
    // With one layout for the whole project, a separate model loads it with no section given. It
    // is copied into the window's model only when idle, so an open resize or change keeps its
    // unfinished layout.
    if (!perSectionLayouts()) {
        int rows = 0;
        const std::uint16_t none = kNoSection;
        HeaderLayoutModel fresh;
        fresh.setLayoutFor(store_, settings_, slot_, none, rows);
        if (model_.mode() == HeaderLayoutModel::Idle)
            model_.setLayout(fresh.edited());
    }
    relayout();
}

// The row that counts as the top of the header; cellRect subtracts it so that the first line
// starts at the margin whatever row number the layout gives it.
int StdHeadSplit::topRow() const
{
    const HdrLayout& l = model_.edited();
    return l.layoutType == 2 ? l.item(Date).firstRow : l.item(P).firstRow;
}

// Columns count from 1. With characters 6 pixels wide, a cell at column 11 that is 10 columns wide
// starts at 4 + 10 * 6 = 64 and is 10 * 6 + 2 = 62 pixels wide. A ruler makes the cell one line
// taller than its item height.
QRect StdHeadSplit::cellRect(int item) const
{
    const HdrLayout& l = model_.edited();
    const HdrLayoutItem& it = l.item(item);
    const int cw = model_.charWidth();
    const int lh = model_.lineHeight();
    const int lines = l.itemHeight(item) + (HeaderLayoutModel::showsRuler(model_.layoutType(), item) ? 1 : 0);
    return QRect(kMargin + (it.firstColumn - 1) * cw, kMargin + (it.firstRow - topRow()) * lh, l.itemWidth(item) * cw + 2,
                 lines * lh);
}

QRect StdHeadSplit::headerRect() const
{
    const HdrLayout& l = model_.edited();
    return QRect(kMargin, kMargin, l.width * model_.charWidth() + 2, model_.headerLines() * model_.lineHeight());
}

// In layout type 1 the row is ignored, which is why -1 can stand for it. In type 2 only pane 0 has
// a column bar; another pane gives 0, which is not a cell number and must not be passed to
// cellRect.
int StdHeadSplit::paneFirstItem(int row, int pane) const
{
    static constexpr int kType1[3] = {P, S, SectionNumber};
    static constexpr int kType2[3] = {Date, P, P2};
    if (model_.layoutType() == 1)
        return kType1[pane];
    return pane == 0 ? kType2[row] : 0;
}

QPoint StdHeadSplit::columnBarPoint(int row, int pane) const
{
    const int item = paneFirstItem(row, pane);
    const QRect cell = cellRect(item);
    return QPoint(cell.left() + model_.edited().itemWidth(item) * model_.charWidth() + 1,
                  cell.top() + model_.lineHeight() / 2);
}

QPoint StdHeadSplit::rowBarPoint(int pane) const
{
    const int item = model_.layoutType() == 1 ? (pane == 0 ? SectionNumber : Page) : (pane == 0 ? Date : P);
    const QRect cell = cellRect(item);
    // QRect::bottom is the last pixel row inside the rectangle, so one more is the first row below
    // the cell.
    return QPoint(cell.left() + cell.width() / 2, cell.bottom() + 1);
}

QPoint StdHeadSplit::headerBarPoint() const
{
    const QRect header = headerRect();
    return QPoint(header.left() + header.width() / 2, header.bottom() + 1);
}

void StdHeadSplit::relayout()
{
    // Until the font has been measured there is no grid unit, and every cell would collapse to
    // almost nothing.
    if (model_.charWidth() <= 0 || model_.lineHeight() <= 0)
        return;
    for (int item = 1; item <= 6; ++item) {
        RixHeaderItem* c = cell(item);
        c->setVisible(item <= model_.itemCount());
        c->setGeometry(cellRect(item));
    }
    const QRect header = headerRect();
    // The ruler is set before the size hint is read, so that a hint depending on it is current.
    controls_->setLineRuler(model_.edited().lineSpan());
    const QSize controls = controls_->sizeHint();
    controls_->setGeometry(header.right() + kBar, kMargin, controls.width(), std::max(header.height(), controls.height()));
    setMinimumSize(controls_->geometry().right() + kMargin, std::max(header.bottom(), controls_->geometry().bottom()) + kBar);
    update();
}

// setEditMode writes the model's text into the cell again, so anything typed and not yet collected
// is lost here.
void StdHeadSplit::refreshCells()
{
    for (int item = 1; item <= model_.itemCount(); ++item)
        cell(item)->setEditMode(model_.mode());
}

void StdHeadSplit::headerContentChanged()
{
    // Overflow is worked out first because the cells take their background colour from it during
    // the refresh.
    model_.updateAllOverflow();
    refreshCells();
    relayout();
}

void StdHeadSplit::applyMode()
{
    refreshCells();
    relayout();
}

// Takes the text out of the three cells that accept typing. It must run before the model is told
// to accept the change and before applyMode overwrites the cells.
void StdHeadSplit::collectTypedTexts()
{
    for (int item : {P, Date, P2})
        model_.setTypedText(item, qStringToAnsi(cell(item)->getCellText()));
}

// Starts a change when the controls are idle, otherwise confirms the open change or resize. If the
// model refuses, the method returns before applyMode, so the controls keep their state and the
// typed text stays in the cells.
void StdHeadSplit::pressLeft()
{
    if (perSectionLayouts()) {
        notifier().show(Severity::Warning, loadString(168));
        return;
    }
    if (controls_->state() == 0) {
        if (!model_.onCommand(HeaderLayoutModel::kStartChange))
            return;
    } else {
        collectTypedTexts();
        if (!model_.onCommand(HeaderLayoutModel::kOk))
            return;
    }
    controls_->setState(model_.mode());
    applyMode();
}

// Starts a resize when idle, otherwise cancels. Nothing is collected on cancel, so the refresh in
// applyMode replaces typed text with the model's own.
void StdHeadSplit::pressRight()
{
    if (perSectionLayouts()) {
        notifier().show(Severity::Warning, loadString(168));
        return;
    }
    if (controls_->state() == 0) {
        if (!model_.onCommand(HeaderLayoutModel::kStartResize))
            return;
    } else {
        model_.onCommand(HeaderLayoutModel::kCancel);
    }
    controls_->setState(model_.mode());
    applyMode();
}

void StdHeadSplit::onHeaderLayoutChanged()
{
    // The project's layout is reloaded first, so that overflow, texts and colours are then worked
    // out from the new one.
    measureCellFont();
    headerContentChanged();
}

void StdHeadSplit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect header = headerRect();
    // The bars: the grid between the cells, lighter where a drag can start.
    painter.fillRect(header, QColor(200, 200, 200));
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    painter.drawRect(header.adjusted(-2, -2, 1, 1));
    if (drag_ != Drag::None) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        if (drag_ == Drag::Column)
            painter.drawLine(dragAt_.x(), header.top(), dragAt_.x(), header.bottom());
        else
            painter.drawLine(header.left(), dragAt_.y(), header.right(), dragAt_.y());
    }
}

// Looks for a bar under the pointer in a fixed order: the bar below the header, then the row bars,
// then the column bars. The first hit wins, so where two zones overlap the earlier kind is
// dragged. Cells not being typed into let the mouse through, so presses over them arrive here too.
void StdHeadSplit::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    drag_ = Drag::None;
    const QRect header = headerRect();
    if (std::abs(at.y() - (header.bottom() + 1)) <= kGrab && at.x() >= header.left() && at.x() <= header.right()) {
        drag_ = Drag::Header;
    } else {
        for (int pane = 0; pane < 2 && drag_ == Drag::None; ++pane) {
            const QPoint bar = rowBarPoint(pane);
            const QRect cell = cellRect(model_.layoutType() == 1 ? SectionNumber : Date);
            // In type 1 the row bars reach only across the section number's column; in type 2 they
            // count at any x.
            const bool across = model_.layoutType() == 2 || (at.x() >= cell.left() && at.x() <= cell.right());
            if (across && std::abs(at.y() - bar.y()) <= kGrab) {
                drag_ = Drag::Row;
                dragPane_ = pane;
            }
        }
        const int rows = model_.layoutType() == 1 ? 1 : 3;
        for (int row = 0; row < rows && drag_ == Drag::None; ++row)
            for (int pane = 0; pane < (model_.layoutType() == 1 ? 3 : 1) && drag_ == Drag::None; ++pane) {
                const QRect cell = cellRect(paneFirstItem(row, pane));
                const bool inRow = model_.layoutType() == 1 || (at.y() >= cell.top() && at.y() <= cell.bottom());
                // The zone starts just inside the cell's right edge and goes on for one character
                // or the bar width, whichever is more: with 6-pixel characters that is 11 pixels.
                if (inRow && at.x() >= cell.right() - 1 && at.x() <= cell.right() + std::max(model_.charWidth(), kBar)) {
                    drag_ = Drag::Column;
                    dragRow_ = model_.layoutType() == 1 ? -1 : row;
                    dragPane_ = pane;
                }
            }
    }
    dragAt_ = at;
    if (drag_ != Drag::None)
        update();
    else
        QWidget::mousePressEvent(event);
}

void StdHeadSplit::mouseMoveEvent(QMouseEvent* event)
{
    if (drag_ == Drag::None)
        return QWidget::mouseMoveEvent(event);
    // Only the dashed line moves; the layout stays as it is until the button is released.
    dragAt_ = event->position().toPoint();
    update();
}

void StdHeadSplit::mouseReleaseEvent(QMouseEvent* event)
{
    if (drag_ == Drag::None)
        return QWidget::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    const Drag drag = drag_;
    // Cleared before the layout work, so the repaint that follows no longer draws the dashed line.
    drag_ = Drag::None;
    bool changed = false;
    if (drag == Drag::Column) {
        // The model gets the distance from the left edge of the pane's own cell, not a window
        // position; row drags are likewise measured from the cell's top and the header drag from
        // the margin.
        const QRect first = cellRect(paneFirstItem(dragRow_, dragPane_));
        changed = model_.dragColumn(dragRow_, dragPane_, at.x() - first.left());
    } else if (drag == Drag::Row) {
        const int item = model_.layoutType() == 1 ? (dragPane_ == 0 ? SectionNumber : Page) : (dragPane_ == 0 ? Date : P);
        changed = model_.dragRow(dragPane_, at.y() - cellRect(item).top());
    } else {
        changed = model_.dragHeaderHeight(at.y() - kMargin);
    }
    // A drag the layout does not take snaps back: the cells are placed again either way.
    if (changed)
        refreshCells();
    relayout();
    // relayout may have changed the minimum size, so the window's own layout is told to ask again.
    if (QWidget* frame = window())
        frame->updateGeometry();
}

} // namespace tamrin
