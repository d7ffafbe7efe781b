#pragma once
// The viewer's browser: pages are held in memory under internal addresses
// and served to the browser from there, so back and forward walk the
// browser's own history. Nothing is read from files or the network, and no
// link is followed by the browser itself: in-page anchors scroll, store
// links go to the owner.
#include <QTextBrowser>

#include <deque>
#include <map>

namespace tamrin {

class ViewerBrowser : public QTextBrowser {
    Q_OBJECT
public:
    static constexpr const char* kScheme = "tamrin-page";
    // Pages kept for the history; older ones are dropped.
    static constexpr std::size_t kKeptPages = 64;

    explicit ViewerBrowser(QWidget* parent = nullptr);

    // Shows html as a new page of the history.
    void showPage(const QString& html);
    // The HTML of the page now shown (empty when none).
    QString shownHtml() const;
    std::size_t keptPages() const { return pages_.size(); }

    QVariant loadResource(int type, const QUrl& name) override;

signals:
    // A link that leaves the page (not an anchor of it).
    void outsideLinkClicked(const QUrl& url);

private:
    void onAnchor(const QUrl& url);

    std::map<int, QString> pages_;
    std::deque<int> order_;
    int next_ = 0;
};

} // namespace tamrin
