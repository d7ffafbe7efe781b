#pragma once
// The master installer dialog (template 318): the issue, the products and
// their target folders, the form of section numbers in headers and the Word
// export choices; OK installs. The decisions are InstallerLogic's; this class
// shows them and hands it the user's input.
#include "projectview/installer/InstallerLogic.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace tamrin {

class InstallerSheets;

class AutostartInstaller : public QDialog {
    Q_OBJECT
public:
    AutostartInstaller(RixPIO& store, SYSIO& settings, int packageSlot, InstallerSheets& sheets,
                       QWidget* parent = nullptr);
    ~AutostartInstaller() override;

    InstallerLogic& logic() { return *logic_; }
    // The package's slot now (an issue switch on OK can change it).
    int packageSlot() const { return logic_->packageSlot(); }
    void accept() override;

private:
    void buildControls();
    void showProduct();
    void updateLabels();
    void onProductBox(int product, bool on);
    void onBrowse(bool french);
    void onTab(int index);

    std::unique_ptr<InstallerLogic> logic_;
    InstallerSheets& sheets_;
    QComboBox* issues_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QCheckBox* boxes_[installer::kProducts] = {};
    QLineEdit* englishEdit_ = nullptr;
    QLineEdit* frenchEdit_ = nullptr;
    QPushButton* englishBrowse_ = nullptr;
    QPushButton* frenchBrowse_ = nullptr;
    QButtonGroup* numberForm_ = nullptr;
    QPushButton* formInfo_ = nullptr;
    QPushButton* preferences_ = nullptr;
    QPushButton* textFont_ = nullptr;
    QLabel* numbering_ = nullptr;
    QLabel* pageFormat_ = nullptr;
    QLabel* font_ = nullptr;
    QLabel* unavailable_ = nullptr;
    bool showing_ = false;
};

} // namespace tamrin
