/*
 * Each page shown gets a new number, is stored under it and is then requested by an address made
 * of the scheme and that number. The browser's history holds only such addresses, and loadResource
 * turns them back into HTML. Clicked links come to onAnchor, since the browser's own link opening
 * is off.
 */
#include "shell/viewer/ViewerBrowser.h"

namespace tamrin {

ViewerBrowser::ViewerBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName("1127");
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &ViewerBrowser::onAnchor);
}

void ViewerBrowser::showPage(const QString& html)
{
    const int id = ++next_;
    pages_[id] = html;
    order_.push_back(id);
    while (order_.size() > kKeptPages) {
        pages_.erase(order_.front());
        order_.pop_front();
    }
    // The page has to be stored by now, because setSource fetches it through loadResource. Going
    // back to a dropped page shows an empty one.
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(QString::number(id));
    setSource(url, QTextDocument::HtmlResource);
}

QString ViewerBrowser::shownHtml() const
{
    if (source().scheme() != kScheme)
        return {};
    const auto it = pages_.find(source().path().toInt());
    return it == pages_.end() ? QString() : it->second;
}

QVariant ViewerBrowser::loadResource(int, const QUrl& name)
{
    // Only the pages held here: no file, no network.
    if (name.scheme() != kScheme)
        return {};
    const auto it = pages_.find(name.path().toInt());
    return it == pages_.end() ? QVariant(QString()) : QVariant(it->second);
}

void ViewerBrowser::onAnchor(const QUrl& url)
{
    const bool samePage = url.scheme().isEmpty() || url.scheme() == kScheme;
    if (samePage) {
        if (url.hasFragment())
            scrollToAnchor(url.fragment());
        return;
    }
    emit outsideLinkClicked(url);
}

} // namespace tamrin
