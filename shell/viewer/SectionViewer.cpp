/*
 * Supplies the maker of a project window's two panes and the lookups that find them again. The
 * maker keeps a reference to settings, which must outlive it; the form is built first because the
 * tree view takes it.
 */
#include "shell/viewer/SectionViewer.h"

#include "shell/viewer/CHTMLFormView.h"
#include "shell/viewer/RixTreeView.h"

namespace tamrin {

ViewerPaneMaker sectionViewerPanes(SYSIO& settings)
{
    return [&settings](PFileViewers& model, SectionTreeModel& tree, QWidget* treeParent, QWidget* viewerParent) {
        auto* form = new CHTMLFormView(settings, viewerParent);
        auto* view = new RixTreeView(model, tree, *form, treeParent);
        form->showStartPage();
        return ViewerPanes{view, form};
    };
}

RixTreeView* viewerTree(CChildPFrm& frame) { return qobject_cast<RixTreeView*>(&frame.treeView()); }

CHTMLFormView* viewerForm(CChildPFrm& frame) { return qobject_cast<CHTMLFormView*>(&frame.viewerPane()); }

} // namespace tamrin
