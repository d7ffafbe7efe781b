/*
 * Lays out a project window as three panes in one splitter (section list, tree and viewer) and
 * keeps their widths, check boxes and status texts in step. Box changes go through
 * applyListSetting(), which passes all three states to the viewers and refreshes; the refreshed
 * signal then updates the counts. Widths come from the frame width rules on resizing and
 * activation, and from the user's own drag, which is kept in the profile. Focus and mouse events
 * of the panes arrive through an event filter. The column order is restored in activateFrame() and
 * saved on destruction.
 */
#include "projectview/ui/CChildPFrm.h"

#include "platform/CodePage1252Qt.h"
#include "platform/Profile.h"
#include "projectview/list/FrameWidthRules.h"
#include "projectview/list/PFileViewers.h"
#include "projectview/list/SectionTreeModel.h"
#include "projectview/ui/CTamrinPView.h"
#include "projectview/ui/FrameMessages.h"
#include "projectview/ui/SectionListDelegate.h"
#include "projectview/ui/StatusPanes.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace tamrin {

namespace {
// Where the profile keeps the list and tree widths the user dragged to.
constexpr const char* kKeptColumnsName = "ProjectWindowColumns";
} // namespace

CChildPFrm::CChildPFrm(RixPIO& store, SYSIO& settings, DivisionTitles* titles, int slot, QWidget* parent,
                       const ViewerPaneMaker& makePanes)
    : QWidget(parent), settings_(settings), treeModel_(std::make_unique<SectionTreeModel>()),
      viewers_(std::make_unique<PFileViewers>(store, settings, titles))
{
    viewers_->setTreeModel(treeModel_.get());
    const bool french = settings.uiLanguage == 1;
    const SystemSettings& s = settings.settings;
    viewers_->setSlot(slot);

    // Children join this splitter in the order list, tree, viewer. The code that reads sizes()
    // relies on it: index 0 is the list, 1 the tree, 2 the viewer.
    main_ = new QSplitter(Qt::Horizontal, this);
    main_->setObjectName("MainCFHz");
    main_->setChildrenCollapsible(false);

    auto* listSplitter = new QSplitter(Qt::Vertical, main_);
    listSplitter->setObjectName("ViewCFVt");
    listForm_ = new QWidget(listSplitter);
    listForm_->setObjectName("269");
    auto* formLayout = new QHBoxLayout(listForm_);
    formLayout->setContentsMargins(4, 1, 4, 1);
    byDivision_ = new QCheckBox(french ? "Par division" : "By division", listForm_);
    byDivision_->setObjectName(QString::number(kByDivisionBox));
    structured_ = new QCheckBox(ansiToQString(french ? "Balis\xe9" : "Structured"), listForm_);
    structured_->setObjectName(QString::number(kStructuredBox));
    retired_ = new QCheckBox(ansiToQString(french ? "Enlev\xe9" : "Removed"), listForm_);
    retired_->setObjectName(QString::number(kRemovedBox));
    count_ = new QLineEdit(listForm_);
    count_->setObjectName(QString::number(kHiddenCount));
    count_->setReadOnly(true);
    count_->setMaximumWidth(40);
    // The French literal is split because e is a hexadecimal digit: written in one piece, the
    // escape would take in the following letter as well.
    count_->setToolTip(ansiToQString(french ? "Sections balis\xe9" "es cach\xe9" "es" : "Structured sections hidden"));
    capacity_ = new QLabel(listForm_);
    capacity_->setObjectName(QString::number(kCapacity));
    for (QWidget* w : std::initializer_list<QWidget*>{retired_, byDivision_, structured_, count_, capacity_})
        formLayout->addWidget(w);
    formLayout->addStretch();
    // The boxes get their stored states before toggled is connected, so this causes no refresh;
    // the call at the end of the constructor applies all three together.
    byDivision_->setChecked(s.ViewSectionListByDivision != 0);
    structured_->setChecked(s.ViewStructuredSections != 0);
    retired_->setChecked(s.ViewRetiredSections != 0);
    view_ = new CTamrinPView(store, *viewers_, listSplitter);

    auto* treeSplitter = new QSplitter(Qt::Vertical, main_);
    treeSplitter->setObjectName("TreeCFVt");
    treeForm_ = new QWidget(treeSplitter);
    treeForm_->setObjectName("349");
    treeForm_->setFixedHeight(listForm_->sizeHint().height());
    // The maker is optional and may supply just one of the panes. A plain tree view or an empty
    // widget fills a gap, so tree_ and viewer_ are not null afterwards.
    const ViewerPanes panes = makePanes ? makePanes(*viewers_, *treeModel_, treeSplitter, main_) : ViewerPanes{};
    tree_ = panes.tree ? panes.tree : new QTreeView(treeSplitter);
    viewer_ = panes.viewer ? panes.viewer : new QWidget(main_);
    if (!panes.viewer)
        viewer_->setObjectName("viewer");
    tree_->setHeaderHidden(true);
    tree_->setModel(treeModel_.get());
    tree_->setItemDelegate(new SectionListDelegate(tree_));
    tree_->setFont(view_->font());
    // Has to follow setModel(), which gives the view a new selection model; one fetched earlier
    // would belong to the state before it.
    viewers_->setTreeSelectionModel(tree_->selectionModel());
    // A model reset collapses the tree. Connected after setModel(), this runs after the view's own
    // reset handling and opens the nodes again.
    connect(treeModel_.get(), &QAbstractItemModel::modelReset, tree_, &QTreeView::expandAll);
    connect(viewers_.get(), &PFileViewers::treeItemSelected, tree_,
            [this](const QModelIndex& node) { tree_->scrollTo(node); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(main_);

    // The forms above the list and the tree keep their height: a dragged bar
    // snaps back, and neither form can be collapsed away.
    const int formHeight = listForm_->sizeHint().height();
    for (QSplitter* split : {listSplitter, treeSplitter}) {
        split->setStretchFactor(0, 0);
        split->setStretchFactor(1, 1);
        split->setChildrenCollapsible(false);
        split->widget(0)->setFixedHeight(formHeight);
    }
    // Activation of a pane: its view taking the focus, or a click into a form.
    for (QWidget* w : std::initializer_list<QWidget*>{view_, tree_, listForm_, treeForm_})
        w->installEventFilter(this);

    // A change is offered to messages_ first. It is applied directly only when there is no
    // messages_ or dispatch() returns false, so a handled change is not applied a second time
    // here.
    auto boxChanged = [this](int setting) {
        return [this, setting](bool on) {
            const int state = on ? 1 : 0;
            if (!messages_ || !messages_->dispatch(FrameMessages::kListSetting, setting, state))
                applyListSetting(setting, state);
        };
    };
    connect(byDivision_, &QCheckBox::toggled, this, boxChanged(kListByDivision));
    connect(structured_, &QCheckBox::toggled, this, boxChanged(kShowStructured));
    connect(retired_, &QCheckBox::toggled, this, boxChanged(kShowRetired));
    connect(viewers_.get(), &PFileViewers::refreshed, this, &CChildPFrm::showCounts);
    connect(viewers_.get(), &PFileViewers::columnsNeedRelayout, view_, &CTamrinPView::reapplyColumnWidths);
    // Dragging the bar lays the list's columns out for the list's new width.
    // The widths are the user's from then on, in this window and the next.
    connect(main_, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = main_->sizes();
        applyColumns(sizes.value(0), sizes.value(1), sizes.value(2), sizes.value(0));
        // setSizes() does not emit splitterMoved, so widths set on resizing or activation do not
        // replace the ones the user dragged to.
        kept_ = std::pair{sizes.value(0), sizes.value(1)};
        userProfile().writeString("Settings", kKeptColumnsName, keptColumnsText(kept_->first, kept_->second));
    });
    // Only remembered here; resizeEvent() applies the kept widths once the window has a size.
    if (const std::optional<std::string> text = userProfile().readString("Settings", kKeptColumnsName))
        kept_ = readKeptColumns(*text);

    // Hands the starting box states to the viewers and refreshes, now that showCounts() is
    // connected and can fill in the counts.
    applyListSetting(0, 0);
}

// The splitter is deleted by hand because the base class destroys child widgets only after this
// class's members. The views would then outlive treeModel_ and viewers_, which they still point
// to.
CChildPFrm::~CChildPFrm()
{
    // The order the user left goes to the settings when the model goes.
    view_->saveColumnOrder();
    setPane(StatusPanes::AutoSave, QString());
    // The view goes with the widgets; the model it points to goes after it.
    delete main_;
}

void CChildPFrm::setStatusPanes(StatusPanes* panes)
{
    panes_ = panes;
    view_->setStatusPanes(panes);
    setPane(StatusPanes::HeaderLayout, " ");
    setPane(StatusPanes::Spare, " ");
}

// Without status panes the text is dropped, so callers need no check of their own, even in the
// destructor.
void CChildPFrm::setPane(int pane, const QString& text)
{
    if (panes_)
        panes_->setPaneText(pane, text);
}

// Serves both a click on a box and a setting that arrives from elsewhere. After a click the box
// already has the state; otherwise it is brought into line first, because the states passed on
// below are read from the boxes.
void CChildPFrm::applyListSetting(int setting, int state)
{
    const bool on = state != 0;
    for (auto [id, box] : {std::pair{kListByDivision, byDivision_}, {kShowStructured, structured_}, {kShowRetired, retired_}})
        if (setting == id && box->isChecked() != on) {
            // Without the blocker, setChecked() would emit toggled and send the same setting round
            // again through the box handler.
            const QSignalBlocker quiet(box);
            box->setChecked(on);
        }
    // Listing by division and showing removed sections change column 0's width.
    if (setting == kListByDivision)
        viewers_->setRelayoutByDivision();
    if (setting == kShowRetired)
        viewers_->setRelayoutRetired();
    // The relayout requests above come before this refresh, so that they are in place when it
    // runs.
    viewers_->setListBoxes(
        PFileViewers::ListBoxes{byDivision_->isChecked(), retired_->isChecked(), structured_->isChecked()});
    viewers_->refreshViews(false, 0);
}

void CChildPFrm::showCounts()
{
    const PFileViewers& m = *viewers_;
    count_->setText(QString::fromStdString(m.structuredLeftOutText()));
    // A negative number of sections gives an empty text, and an empty text leaves the label
    // showing its previous value.
    const int sections = m.capacitySections();
    const std::string text = sections < 0 ? std::string() : capacityText(sections, settings_.uiLanguage == 1);
    if (!text.empty())
        capacity_->setText(ansiToQString(text));
}

// A negative viewer width means the rest of the window, a negative listLayout means leave the
// list's columns alone. With three panes there are two handles: at width 1200 and handles of 5,
// total is 1190, so a list of 400 and a tree of 300 leave 490. The rest is not allowed below 0.
void CChildPFrm::applyColumns(int list, int tree, int viewer, int listLayout)
{
    const int total = main_->width() - main_->handleWidth() * (main_->count() - 1);
    if (viewer < 0)
        viewer = std::max(0, total - list - tree);
    main_->setSizes({list, tree, viewer});
    if (listLayout >= 0)
        view_->setColumnWidths(listLayout);
}

void CChildPFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QList<int> sizes = main_->sizes();
    // Widths the user dragged to come first; the general resize rule steps in when there are none
    // or keptColumns() gives no result.
    std::optional<FrameColumns> c = kept_ ? keptColumns(width(), kept_->first, kept_->second) : std::nullopt;
    if (!c)
        c = resizeColumns(width(), sizes.value(0), sizes.value(1));
    else if (c->list == sizes.value(0))
        c->listLayout = -1;
    applyColumns(c->list, c->tree, c->viewer, c->listLayout);
}

bool CChildPFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == view_)
            onListActivated();
        else if (watched == tree_)
            onTreeActivated();
    } else if (event->type() == QEvent::MouseButtonPress && (watched == listForm_ || watched == treeForm_)) {
        onFormActivated(static_cast<QWidget*>(watched));
    }
    // The events are only observed here, so the panes still handle them as usual.
    return QWidget::eventFilter(watched, event);
}

void CChildPFrm::onListActivated()
{
    const QList<int> sizes = main_->sizes();
    // A list pane of 576 or more keeps its width. A narrower one, say 400, is refitted from the
    // current list and tree widths when the list takes the focus.
    if (sizes.value(0) < 576) {
        const FrameColumns c = fitListColumn(width(), sizes.value(0), sizes.value(1));
        applyColumns(c.list, c.tree, c.viewer, c.listLayout);
    }
    showAutoSave();
}

void CChildPFrm::onTreeActivated()
{
    const QList<int> sizes = main_->sizes();
    // Focus in the tree makes room for the viewer, not for the tree: the width tested is that of
    // the third pane.
    if (sizes.value(2) < 588) {
        const FrameColumns c = fitViewerColumn(width(), sizes.value(0), sizes.value(1));
        applyColumns(c.list, c.tree, c.viewer, c.listLayout);
    }
    showAutoSave();
}

void CChildPFrm::onFormActivated(QWidget* form)
{
    if (form == listForm_)
        view_->setFocus(Qt::OtherFocusReason);
    else if (form == treeForm_)
        tree_->setFocus(Qt::OtherFocusReason);
    // Must come last: setFocus() can bring a focus event through the filter, and onListActivated()
    // or onTreeActivated() then writes the AutoSave text that a click into a form clears.
    setPane(StatusPanes::AutoSave, QString());
}

void CChildPFrm::showAutoSave()
{
    const int slot = viewers_->slot();
    // Only slots 1 to 8 have an AutoSave state to show; for 0 or 9 the pane is blanked, so that no
    // text of another window stays there.
    if (slot < 1 || slot > 8) {
        setPane(StatusPanes::AutoSave, QString());
        return;
    }
    const bool french = settings_.uiLanguage == 1;
    const bool autoSave = viewers_->autoSaves();
    setPane(StatusPanes::AutoSave, french ? (autoSave ? "AutoSave ACTIVE" : "AutoSave inactive")
                                          : (autoSave ? "AutoSave ON" : "AutoSave off"));
}

void CChildPFrm::activateFrame()
{
    // The counterpart of the saveColumnOrder() call in the destructor, done before the frame is
    // shown so that the list appears in its saved order.
    view_->restoreColumnOrder();
    // Inside the main window the frame's own window is its parent.
    QWidget* frameWindow = parentWidget() ? parentWidget() : this;
    if (settings_.settings.OpenProjectMaximised)
        frameWindow->showMaximized();
    else
        frameWindow->show();
}

} // namespace tamrin
