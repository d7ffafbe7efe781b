#pragma once
// A property sheet as the program shows one: pages on tabs, then OK, Cancel
// and Help (no Apply); Cancel and Help read "Annuler" and "Aide" in the
// French interface. Each page names its help context (0: none).
#include <QDialog>

#include <functional>
#include <vector>

class QTabWidget;
class QPushButton;

namespace tamrin {

class SheetDialog : public QDialog {
    Q_OBJECT
public:
    SheetDialog(const char* englishTitle, const char* frenchTitle, QWidget* parent);

    void addPage(QWidget* page, const char* english, const char* french, int helpContext);
    QTabWidget& tabs() const { return *tabs_; }
    // Opens the help of a context; unset, Help does nothing.
    std::function<void(int context)> showHelp;
    // Called when a page becomes the current one (and for the first page on show).
    std::function<void(int index)> onPageShown;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* tabs_;
    std::vector<int> helpContexts_;
    bool shownOnce_ = false;
};

// A text in the interface language, UTF-8 in, as Qt shows it.
QString sheetText(const char* english, const char* french);

} // namespace tamrin
