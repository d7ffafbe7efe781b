#pragma once
// The viewer pane of a project window: a strip of boxes and buttons above the
// browser. Box 1248 marks changes against an earlier version, box 1249 turns
// standard numbers into links to the standards store (whose label, back and
// forward buttons and new-window box 1250 are shown with it).
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tamrin {

class SYSIO;
class ViewerBrowser;

class CHTMLFormView : public QWidget {
    Q_OBJECT
public:
    CHTMLFormView(SYSIO& settings, QWidget* parent = nullptr);
    ~CHTMLFormView() override;

    ViewerBrowser& browser() const { return *browser_; }
    QCheckBox& markupBox() const { return *markup_; }
    QCheckBox& hyperlinksBox() const { return *hyperlinks_; }
    QCheckBox& newWindowBox() const { return *newWindow_; }
    QPushButton& backButton() const { return *back_; }
    QPushButton& forwardButton() const { return *forward_; }
    QLabel& storeLabel() const { return *store_; }
    QPushButton& rebuildButton() const { return *rebuild_; }
    int stripHeight() const { return stripHeight_; }
    bool hyperlinksShown() const { return hyperlinksShown_; }

    void showStartPage();
    void showHtml(const QString& html);
    // Shows or hides the store controls (strip 28 or 18 pixels high).
    void showStoreControls(bool shown);
    // The standards set could not be opened: links off for this view.
    void switchHyperlinksOff();
    // The address of the standards store as the settings give it (https only).
    static std::string storeAddress();

    // Opens a store address outside the program (the desktop's browser);
    // tests put their own in.
    std::function<void(const QUrl&)> openOutside;

signals:
    // A box changed what the current item's page shows.
    void reshowRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutStrip();
    void onHyperlinksClicked();
    void onRebuild();
    void openStoreLink(const QUrl& url);

    SYSIO& settings_;
    QCheckBox* markup_ = nullptr;
    QCheckBox* hyperlinks_ = nullptr;
    QCheckBox* newWindow_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* rebuild_ = nullptr;
    QLabel* store_ = nullptr;
    QLabel* backLabel_ = nullptr;
    QLabel* forwardLabel_ = nullptr;
    ViewerBrowser* browser_ = nullptr;
    int stripHeight_ = 18;
    bool hyperlinksShown_ = false;
};

} // namespace tamrin
