#include "projectview/ui/CChildPFrm.h"

#include "platform/CodePage1252.h"
#include "projectview/FrameWidthRules.h"
#include "projectview/PFileViewers.h"
#include "projectview/SectionTreeModel.h"
#include "projectview/ui/SectionListDelegate.h"
#include "projectview/ui/CTamrinPView.h"
#include "store/project/RixPIO.h"
#include "store/settings/SYSIO.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace tamrin {

CChildPFrm::CChildPFrm(RixPIO& store, SYSIO& settings, DivisionTitles* titles, int slot, QWidget* parent)
    : QWidget(parent), settings_(settings), treeModel_(std::make_unique<SectionTreeModel>()),
      viewers_(std::make_unique<PFileViewers>(store, settings, titles))
{
    viewers_->setTreeModel(treeModel_.get());
    const bool french = settings.uiLanguage == 1;
    const SystemSettings& s = settings.settings;
    viewers_->setSlot(slot);

    main_ = new QSplitter(Qt::Horizontal, this);
    main_->setObjectName("MainCFHz");
    main_->setChildrenCollapsible(false);

    auto* listSplitter = new QSplitter(Qt::Vertical, main_);
    listSplitter->setObjectName("ViewCFVt");
    auto* form = new QWidget(listSplitter);
    form->setObjectName("269");
    auto* formLayout = new QHBoxLayout(form);
    formLayout->setContentsMargins(4, 1, 4, 1);
    byDivision_ = new QCheckBox(french ? "Par division" : "By division", form);
    byDivision_->setObjectName("1314");
    structured_ = new QCheckBox(ansiToQString(french ? "Balis\xe9" : "Structured"), form);
    structured_->setObjectName("1313");
    retired_ = new QCheckBox(ansiToQString(french ? "Enlev\xe9" : "Removed"), form);
    retired_->setObjectName("1319");
    count_ = new QLineEdit(form);
    count_->setObjectName("1316");
    count_->setReadOnly(true);
    count_->setMaximumWidth(40);
    count_->setToolTip(ansiToQString(french ? "Sections balis\xe9" "es cach\xe9" "es" : "Structured sections hidden"));
    capacity_ = new QLabel(form);
    capacity_->setObjectName("1317");
    for (QWidget* w : std::initializer_list<QWidget*>{retired_, byDivision_, structured_, count_, capacity_})
        formLayout->addWidget(w);
    formLayout->addStretch();
    byDivision_->setChecked(s.ViewSectionListByDivision != 0);
    structured_->setChecked(s.ViewStructuredSections != 0);
    retired_->setChecked(s.ViewRetiredSections != 0);
    view_ = new CTamrinPView(store, *viewers_, listSplitter);

    auto* treeSplitter = new QSplitter(Qt::Vertical, main_);
    treeSplitter->setObjectName("TreeCFVt");
    auto* treeForm = new QWidget(treeSplitter);
    treeForm->setObjectName("349");
    treeForm->setFixedHeight(form->sizeHint().height());
    auto* tree = new QTreeView(treeSplitter);
    tree->setHeaderHidden(true);
    tree->setModel(treeModel_.get());
    tree->setItemDelegate(new SectionListDelegate(tree));
    tree->setFont(view_->font());
    connect(treeModel_.get(), &QAbstractItemModel::modelReset, tree, &QTreeView::expandAll);

    auto* viewer = new QWidget(main_);
    viewer->setObjectName("viewer");

    autoSave_ = new QLabel(this);
    autoSave_->setObjectName("autoSavePane");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(main_);

    for (QSplitter* split : {listSplitter, treeSplitter}) {
        split->setStretchFactor(0, 0);
        split->setStretchFactor(1, 1);
        split->widget(0)->setMaximumHeight(form->sizeHint().height());
    }

    auto boxChanged = [this](int setting) {
        return [this, setting](bool on) { applyListSetting(setting, on ? 1 : 0); };
    };
    connect(byDivision_, &QCheckBox::toggled, this, boxChanged(kListByDivision));
    connect(structured_, &QCheckBox::toggled, this, boxChanged(kShowStructured));
    connect(retired_, &QCheckBox::toggled, this, boxChanged(kShowRetired));
    connect(viewers_.get(), &PFileViewers::refreshed, this, &CChildPFrm::showCounts);
    // Dragging the bar lays the list's columns out for the list's new width.
    connect(main_, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = main_->sizes();
        applyColumns(sizes.value(0), sizes.value(1), sizes.value(2), sizes.value(0));
    });

    applyListSetting(0, 0);
}

CChildPFrm::~CChildPFrm()
{
    // The view goes with the widgets; the model it points to goes after it.
    delete main_;
}

void CChildPFrm::applyListSetting(int setting, int state)
{
    const bool on = state != 0;
    for (auto [id, box] : {std::pair{kListByDivision, byDivision_}, {kShowStructured, structured_}, {kShowRetired, retired_}})
        if (setting == id && box->isChecked() != on) {
            const QSignalBlocker quiet(box);
            box->setChecked(on);
        }
    viewers_->setListBoxes(
        PFileViewers::ListBoxes{byDivision_->isChecked(), retired_->isChecked(), structured_->isChecked()});
    viewers_->refreshViews(false, 0);
}

void CChildPFrm::showCounts()
{
    const PFileViewers& m = *viewers_;
    count_->setText(QString::fromStdString(m.structuredLeftOutText()));
    const std::string text = capacityText(m.total(), settings_.uiLanguage == 1);
    if (!text.empty())
        capacity_->setText(ansiToQString(text));
    applyColumns(main_->sizes().value(0), main_->sizes().value(1), -1, main_->sizes().value(0));
}

void CChildPFrm::applyColumns(int list, int tree, int viewer, int listLayout)
{
    const int total = main_->width() - main_->handleWidth() * (main_->count() - 1);
    if (viewer < 0)
        viewer = std::max(0, total - list - tree);
    main_->setSizes({list, tree, viewer});
    if (listLayout >= 0) {
        const auto widths = viewers_->columnWidths(listLayout);
        for (int c = 0; c < kListColumns; ++c)
            view_->horizontalHeader()->resizeSection(c, widths[static_cast<std::size_t>(c)]);
    }
}

void CChildPFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QList<int> sizes = main_->sizes();
    const FrameColumns c = resizeColumns(width(), sizes.value(0), sizes.value(1));
    applyColumns(c.list, c.tree, c.viewer, c.listLayout);
}

void CChildPFrm::onListActivated()
{
    const QList<int> sizes = main_->sizes();
    if (sizes.value(0) < 576) {
        const FrameColumns c = fitListColumn(width(), sizes.value(0), sizes.value(1));
        applyColumns(c.list, c.tree, c.viewer, c.listLayout);
    }
    const bool french = settings_.uiLanguage == 1;
    const int slot = viewers_->slot();
    if (slot < 1 || slot > 8) {
        autoSave_->clear();
        return;
    }
    const bool autoSave = viewers_->autoSaves();
    autoSave_->setText(french ? (autoSave ? "AutoSave ACTIVE" : "AutoSave inactive")
                              : (autoSave ? "AutoSave ON" : "AutoSave off"));
}

void CChildPFrm::onTreeActivated()
{
    const QList<int> sizes = main_->sizes();
    if (sizes.value(2) < 588) {
        const FrameColumns c = fitViewerColumn(width(), sizes.value(0), sizes.value(1));
        applyColumns(c.list, c.tree, c.viewer, c.listLayout);
    }
}

} // namespace tamrin
