#pragma once
// A project's child window in the main frame: the project window (section
// list, tree and viewer) of one project document, which it owns. Closing it
// runs the document's save prompt and lets the project go.
#include <QMdiSubWindow>

#include <functional>
#include <memory>

namespace tamrin {

class CChildPFrm;
class CTamrinPrj;
class DivisionTitles;
class HeaderWindowLink;
class RixPIO;
class SYSIO;

class ProjectChildWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    // resource: the document kind (129 project, 132 legacy project).
    ProjectChildWindow(std::unique_ptr<CTamrinPrj> document, int resource, RixPIO& store, SYSIO& settings,
                       DivisionTitles* titles, QWidget* parent = nullptr);
    ~ProjectChildWindow() override;

    CTamrinPrj& document() const { return *document_; }
    CChildPFrm& frame() const { return *frame_; }
    // The project's section-header window, opened and closed through it.
    HeaderWindowLink& headerLink() const { return *headerLink_; }
    int resource() const { return resource_; }
    // The document's title, marked when the project is read-only.
    void updateTitle();
    // Told the project's slot once its document has closed.
    std::function<void(int slot)> closed;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<CTamrinPrj> document_;
    CChildPFrm* frame_;
    std::unique_ptr<HeaderWindowLink> headerLink_;
    RixPIO& store_;
    int resource_;
};

// The title shown for a project: its name, then " [Read-Only]" (French
// " [Lecture seule]") when the project file is marked read-only.
std::string projectWindowTitle(const std::string& title, bool readOnly, bool french);

} // namespace tamrin
