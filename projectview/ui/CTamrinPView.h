#pragma once
// The section list of a project window: a table view over the window's
// PFileViewers. It keeps the current row in the model, selects divisions,
// and carries the project commands as actions with their command ids.
#include "projectview/copying/SectionCopy.h"
#include "projectview/operations/CommandScopes.h"
#include "store/project/Codenum.h"

#include <QTableView>

#include <array>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <vector>

class QMenu;

namespace tamrin {

class ChkPoint;
struct CurrentRow;
class FindTextWork;
class HeaderWindowHost;
class PFileViewers;
class RixPIO;
class SectionDrag;
class SectionEditing;
class SectionExport;
class SectionPrint;
class SectionRewriting;
class StatusPanes;
class TitleWork;

class CTamrinPView : public QTableView {
    Q_OBJECT
public:
    // Clicks that make a row current.
    static constexpr int kLeftClick = 1;
    static constexpr int kRightClick = 2;

    CTamrinPView(RixPIO& store, PFileViewers& model, QWidget* parent = nullptr);
    // The project's header window closes with its list.
    ~CTamrinPView() override;

    PFileViewers& listModel() const { return model_; }
    // The action of a command id, or none; commands of other windows' work stay disabled.
    QAction* action(int id) const;
    // Runs the update handlers of the view's own commands and status panes.
    void updateCommands();

    // What the view works with that other windows provide; each may be absent.
    void setStatusPanes(StatusPanes* panes) { panes_ = panes; }
    void setSectionEditing(SectionEditing* editing) { editing_ = editing; }
    void setHeaderWindowHost(HeaderWindowHost* host) { headerHost_ = host; }
    HeaderWindowHost* headerWindowHost() const { return headerHost_; }
    // The find dialog and search, and the title dialog and rewrite, for the
    // project-wide commands; their commands stay disabled without them.
    void setFindTextWork(FindTextWork* work);
    void setTitleWork(TitleWork* work, ChkPoint* checkpoints);
    // The current-section rewrites, project renumbering and the text-file
    // conversion; their commands stay disabled without it.
    void setSectionRewriting(SectionRewriting* rewriting);

    // The view's language for the language variants (0 English, 1 French), the
    // language and filter shown in the status panes (set by the export
    // commands' update handlers).
    void setLanguages(int language, int statusLanguage, int filterMode);
    int language() const { return language_; }

    bool makeRowCurrent(int row, int clickKind = kLeftClick);
    void selectDivision(int division);
    bool hasMultipleSelection() const;
    // Shows the number of selected sections in the status bar and returns it.
    int showSelectionCount();
    // Codenums of the selected section rows, in row order.
    std::vector<codenum> selectedSections() const;
    // Where the last right click on a row was.
    QPoint clickPoint() const { return clickPoint_; }
    bool headerWasOpen() const { return headerWasOpen_; }

    // Column layout: widths over total (remembered for reapplyColumnWidths),
    // never narrower than the widest text of a column in the list's font; the
    // column order as the user left it, kept in the model.
    void setColumnWidths(int total);
    void reapplyColumnWidths() { setColumnWidths(lastTotal_); }
    void saveColumnOrder();
    void restoreColumnOrder();
    std::array<int, 8> columnMinimums() const;

    // The context menu for the current row (menu 140); none when no row is current.
    QMenu* buildContextMenu();
    // Double click on the current section: edit it (or its external entry).
    void onDoubleClick();

    void onSectionRemove();
    void onSectionRestore();
    void onSectionToggleRemoved();
    void onRefreshList();
    // The language variants of find and replace and of upper-casing titles.
    void onFindText(int id);
    void onUppercaseTitles(int id);
    // The related-sections report in both, the current or the other language.
    void onRelatedSections(int id);
    // The referenced-standards report in both, the current or the other language.
    void onReferencedStandards(int id);
    // The List of Contents in both, the current or the other language.
    void onListOfContents(int id);
    // Gives one of the current section's own format values back to the project.
    void onResetOverride(int id);
    // The header commands: Change Header (32777) and Resize Header (32842)
    // press the header window's buttons; Header Window (32850) toggles it.
    // The export commands: one section (Word or master) or the project's sections.
    void onExport(int id);
    SectionExport& sectionExport();
    // Copy to Project (32830): into a new project, or a drag onto another list.
    void onCopyToProject();
    bool copyEnabled() const;
    // The program's one drag of sections, and where a new project for a copy
    // comes from (its list, or none); the copy dialog can be replaced too.
    void setSectionDrag(SectionDrag* drag);
    void setNewProjectForCopy(std::function<CTamrinPView*()> open) { newProjectForCopy_ = std::move(open); }
    void setCopyChoice(std::function<std::optional<CopyChoice>()> ask) { askCopy_ = std::move(ask); }
    // Printing the sections of a language (1 English, 2 French, 3 both) or of
    // the current division, after the print dialog.
    void printSectionRange(int language);
    void printDivision(int division);
    void onPrint(int id);
    SectionPrint* sectionPrint();
    void onHeaderChange();
    void onHeaderResize();
    void onHeaderWindow();

public slots:
    // Select All (Ctrl+A, by the key sequence and not the key's position)
    // selects every plain section.
    void selectAll() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void addActions();
    // Rows whose every column is selected, ascending; read from the
    // selection's ranges, so a large selection costs one pass.
    std::vector<int> selectedRowNumbers() const;
    // The current row, read again from the store before a command acts on it.
    bool refreshCurrent();
    void followCurrentInHeaderWindow(codenum code, bool external, int clickKind);
    void updateStatusPanes();
    void updateHeaderCommands();
    void updateScopeCommands();
    void updateOverrideCommands(const CurrentRow& row, bool multiple);
    void updateExportCommands(const CurrentRow& row, bool multiple);
    void updatePrintCommands();
    // Ends a drag under way; drop: copies its sections into this project and
    // answers how many (-1 when nothing was dropped).
    int finishDrag(bool drop);
    void updateRewriteCommands(const CurrentRow& row, bool multiple);
    void onRewrite(int id);
    int usableSelected() const;
    // The language a variant of a project-wide command passes on (both, current, other).
    int commandLanguage(int id, int both, int current) const;
    // The project holds structured masters and no plain section: the reports read the masters.
    bool mastersOnly() const;

    RixPIO& store_;
    PFileViewers& model_;
    std::map<int, QAction*> actions_;
    StatusPanes* panes_ = nullptr;
    SectionEditing* editing_ = nullptr;
    HeaderWindowHost* headerHost_ = nullptr;
    FindTextWork* findWork_ = nullptr;
    TitleWork* titleWork_ = nullptr;
    SectionRewriting* rewriting_ = nullptr;
    ChkPoint* checkpoints_ = nullptr;
    QPoint clickPoint_;
    bool headerWasOpen_ = false;
    QRect headerRect_;
    int language_ = 0;
    int statusLanguage_ = 0;
    int filterMode_ = 0;
    int lastTotal_ = 581;
    int keepTop_ = -1;
    std::unique_ptr<SectionExport> export_;
    std::unique_ptr<SectionPrint> print_;
    SectionDrag* drag_ = nullptr;
    std::function<CTamrinPView*()> newProjectForCopy_;
    std::function<std::optional<CopyChoice>()> askCopy_;
};

// Applies an update handler's result to a command's action, keeping its popup
// change for the main window's menus.
void applyCommandState(QAction& action, const CommandState& state);

} // namespace tamrin
