#pragma once
// The section list of a project window: a table view over the window's
// PFileViewers. It keeps the current row in the model, selects divisions,
// and carries the project commands as actions with their command ids.
#include "store/project/Codenum.h"

#include <QTableView>

#include <map>

namespace tamrin {

class PFileViewers;
class RixPIO;

class CTamrinPView : public QTableView {
    Q_OBJECT
public:
    static constexpr int kSectionRemove = 32776;
    static constexpr int kSectionRestore = 32822;
    static constexpr int kSectionToggleRemoved = 32823;
    static constexpr int kRefreshList = 32839;

    CTamrinPView(RixPIO& store, PFileViewers& model, QWidget* parent = nullptr);

    PFileViewers& listModel() const { return model_; }
    // The action of a command id, or none; commands of other windows' work stay disabled.
    QAction* action(int id) const;
    // Runs the update handlers of the view's own commands.
    void updateCommands();

    bool makeRowCurrent(int row);
    void selectDivision(int division);
    bool hasMultipleSelection() const;
    // Shows the number of selected sections in the status bar and returns it.
    int showSelectionCount();

    void onSectionRemove();
    void onSectionRestore();
    void onSectionToggleRemoved();
    void onRefreshList();

public slots:
    // Select All (Ctrl+A, by the key sequence and not the key's position)
    // selects every plain section.
    void selectAll() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addActions();
    // The current row, read again from the store before a command acts on it.
    bool refreshCurrent();

    RixPIO& store_;
    PFileViewers& model_;
    std::map<int, QAction*> actions_;
};

} // namespace tamrin
