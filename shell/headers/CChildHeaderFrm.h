#pragma once
// The section-header window of a project window: a child window of the main
// frame around the header editor. It cannot close while a change or a resize
// is open.
#include "store/project/Codenum.h"

#include <QMdiSubWindow>

#include <string>

namespace tamrin {

class RixPIO;
class StdHeadSplit;
class SYSIO;

class CChildHeaderFrm : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildHeaderFrm(RixPIO& store, SYSIO& settings, int slot, codenum code, const std::string& projectName,
                    QWidget* parent = nullptr);

    StdHeadSplit& editor() const { return *editor_; }
    // The window's height: 116 pixels for type 1, 124 for type 2, 18 more a
    // row past three; never less than the cells need.
    int frameHeight() const;
    // Sets the height as the layout asks, keeping the rest of the placement.
    void activateFrame();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    StdHeadSplit* editor_;
};

// "Section Header of project " and the project's name, in the interface language.
QString headerWindowTitle(const std::string& projectName);

} // namespace tamrin
