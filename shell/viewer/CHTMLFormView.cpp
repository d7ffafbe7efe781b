/*
 * Places a strip of controls by hand above a browser and turns clicks on them into signals, page
 * history moves or links opened outside. The markup and new-window boxes ask for a reshow
 * directly, while the hyperlinks box first looks for the standards set. showStoreControls records
 * the strip's state in hyperlinksShown_ and stripHeight_, which layoutStrip reads again at each
 * resize. A clicked link has to pass openStoreLink, which compares it with the store address from
 * the profile.
 */
#include "shell/viewer/CHTMLFormView.h"

#include "platform/CodePage1252.h"
#include "platform/Profile.h"
#include "platform/Services.h"
#include "platform/StringCatalog.h"
#include "platform/AppSingletons.h"
#include "sectiontext/databases/TechStandardsSet.h"
#include "sectiontext/meta/StandardLinkMarkup.h"
#include "shell/viewer/StripLayout.h"
#include "shell/viewer/ViewerBrowser.h"
#include "shell/viewer/ViewerTexts.h"
#include "store/settings/SYSIO.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

namespace tamrin {
namespace {
// The new-window choice lives as long as the program: every viewer starts
// from the last one's, and it is never stored.
int runNewWindowChoice = 0;
} // namespace

CHTMLFormView::CHTMLFormView(SYSIO& settings, QWidget* parent) : QWidget(parent), settings_(settings)
{
    setObjectName("287");
    const ViewerCaptions c = viewerCaptions(settings.uiLanguage == 1);
    const bool haveStandards = appSingleton<CDAOTechStandardsSet>() != nullptr;
    markup_ = new QCheckBox(c.markup, this);
    markup_->setObjectName("1248");
    markup_->setChecked(settings.settings.ShowSectionMarkup != 0);
    hyperlinks_ = new QCheckBox(c.hyperlinks, this);
    hyperlinks_->setObjectName("1249");
    // A stored wish for links counts only while the standards set exists. Without it the box
    // starts unchecked but stays enabled, so a click still reaches the warning in
    // onHyperlinksClicked.
    hyperlinks_->setChecked(haveStandards && settings.settings.ShowStandardHyperlinks != 0);
    newWindow_ = new QCheckBox(c.newWindow, this);
    newWindow_->setObjectName("1250");
    newWindow_->setChecked(runNewWindowChoice != 0);
    back_ = new QPushButton(this);
    back_->setObjectName("1093");
    back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back_->setToolTip(c.back);
    forward_ = new QPushButton(this);
    forward_->setObjectName("1094");
    forward_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    forward_->setToolTip(c.forward);
    for (QPushButton* b : {back_, forward_})
        b->setFixedSize(22, 16);
    // The href is a placeholder that makes the label emit linkActivated; the real address is
    // looked up at the click. The caption is escaped because the label renders it as HTML.
    store_ = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(c.store.toHtmlEscaped()), this);
    store_->setObjectName("1341");
    // The two other labels act as back and forward; they show no text of their own.
    backLabel_ = new QLabel(this);
    backLabel_->setObjectName("1342");
    forwardLabel_ = new QLabel(this);
    forwardLabel_->setObjectName("1343");
    rebuild_ = new QPushButton(c.rebuild, this);
    rebuild_->setObjectName("1344");
    browser_ = new ViewerBrowser(this);

    // Boxes run left to right with 8 pixels between them: a first box 100 wide puts the second at
    // 4 + 100 + 8 = 112. Their places stay fixed, and layoutStrip measures from the last one's
    // right edge.
    int x = 4;
    for (QCheckBox* box : {markup_, hyperlinks_, newWindow_}) {
        box->adjustSize();
        box->move(x, 0);
        x += box->width() + 8;
    }
    store_->adjustSize();
    for (QLabel* l : {backLabel_, forwardLabel_}) {
        l->resize(0, 0);
        l->hide();
    }
    rebuild_->hide();

    // The boxes are wired by clicked, not toggled, so a setChecked from code asks for no reshow.
    // switchHyperlinksOff relies on this, as it runs while a page is being prepared.
    connect(markup_, &QCheckBox::clicked, this, &CHTMLFormView::reshowRequested);
    connect(hyperlinks_, &QCheckBox::clicked, this, &CHTMLFormView::onHyperlinksClicked);
    connect(newWindow_, &QCheckBox::clicked, this, [this](bool on) {
        // Shared at once, so a viewer opened while this one still exists starts from the new
        // choice.
        runNewWindowChoice = on ? 1 : 0;
        emit reshowRequested();
    });
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    connect(store_, &QLabel::linkActivated, this, [this] {
        if (const auto address = standardsStoreAddress(storeAddress()))
            openStoreLink(QUrl(QString::fromStdString(*address)));
    });
    connect(rebuild_, &QPushButton::clicked, this, &CHTMLFormView::onRebuild);
    connect(browser_, &ViewerBrowser::outsideLinkClicked, this, &CHTMLFormView::openStoreLink);
    for (QLabel* l : {backLabel_, forwardLabel_})
        l->installEventFilter(this);

    // QTextBrowser reports availability through signals as the history changes, so the state
    // before the first page is set here.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    // Comes last because it shows, moves and measures widgets created above.
    showStoreControls(hyperlinks_->isChecked());
}

// The box is still alive here, since QWidget deletes its children in its own destructor, which
// runs later. With several viewers open, the last one closed decides the choice.
CHTMLFormView::~CHTMLFormView() { runNewWindowChoice = newWindow_->isChecked() ? 1 : 0; }

// A missing entry gives an empty string. The users in this class pass the result through
// standardsStoreAddress and do nothing when that yields no address.
std::string CHTMLFormView::storeAddress()
{
    return userProfile().readString("Settings", "StandardsStoreAddress").value_or(std::string());
}

void CHTMLFormView::showStartPage() { browser_->showPage(startPageHtml(settings_.uiLanguage == 1)); }

void CHTMLFormView::showHtml(const QString& html) { browser_->showPage(html); }

// The flag and height must be set before layoutStrip reads them. The layout also has to follow
// setVisible, because it may hide again a control that gets no place in a narrow strip.
void CHTMLFormView::showStoreControls(bool shown)
{
    hyperlinksShown_ = shown;
    stripHeight_ = shown ? kStripWithStore : kStripPlain;
    for (QWidget* w : std::initializer_list<QWidget*>{store_, back_, forward_, newWindow_})
        w->setVisible(shown);
    layoutStrip();
}

// Emits no reshowRequested, so the tree view can call it in the middle of showing a section and go
// on with the same page. Nothing in this class enables the box again.
void CHTMLFormView::switchHyperlinksOff()
{
    hyperlinks_->setChecked(false);
    showStoreControls(false);
    hyperlinks_->setEnabled(false);
}

void CHTMLFormView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutStrip();
}

void CHTMLFormView::layoutStrip()
{
    // The browser takes what the strip leaves, cut off at zero: a view 10 high with a strip of 18
    // gives 0, not -8.
    browser_->setGeometry(0, stripHeight_, width(), std::max(0, height() - stripHeight_));
    // Without this return, setVisible(p.shown) below could bring hidden store controls back at the
    // next resize.
    if (!hyperlinksShown_)
        return;
    // QRect::right() is the last pixel inside the box: one at x 112 that is 90 wide gives 201.
    const int boxRight = newWindow_->geometry().right();
    const StripLayout l = layoutStoreControls(width(), store_->width(), forward_->width(), back_->width(), boxRight);
    const std::pair<QWidget*, StripPlace> places[] = {{store_, l.label}, {forward_, l.forward}, {back_, l.back}};
    for (const auto& [w, p] : places) {
        w->move(p.x, p.y);
        w->setVisible(p.shown);
    }
}

// Looks the set up anew at each click instead of trusting the constructor's finding. The controls
// are switched before the signal, so the strip already has its new height when the page is shown.
void CHTMLFormView::onHyperlinksClicked()
{
    if (!appSingleton<CDAOTechStandardsSet>()) {
        warnString(250, {getTechStdsCommonPath()});
        hyperlinks_->setChecked(false);
        hyperlinks_->setEnabled(false);
        return;
    }
    showStoreControls(hyperlinks_->isChecked());
    emit reshowRequested();
}

void CHTMLFormView::onRebuild()
{
    CDAOTechStandardsSet* set = appSingleton<CDAOTechStandardsSet>();
    // The conditions run left to right, so an unchecked box or an absent set skips the rebuild and
    // leads to the failure message too.
    const bool rebuilt = hyperlinks_->isChecked() && set && set->rebuildDatabase() == 1;
    notifier().show(rebuilt ? Severity::Info : Severity::Warning,
                    rebuilt ? "TechStds database rebuilt!" : "TechStds database rebuild FAILED!");
}

// Only addresses under the standards store's own go out, and always to a
// browser of their own: nothing a page holds runs in the program.
void CHTMLFormView::openStoreLink(const QUrl& url)
{
    const auto address = standardsStoreAddress(storeAddress());
    const QString text = url.toString();
    if (!address || url.scheme() != "https")
        return;
    const QString base = QString::fromStdString(*address);
    // The slash keeps out addresses that merely begin with the same letters: for a base B, both B
    // and B/item pass, while Bx is refused.
    if (text != base && !text.startsWith(base + "/"))
        return;
    if (openOutside)
        openOutside(url);
    else
        QDesktopServices::openUrl(url);
}

// Watches the two labels given to it in the constructor. The event is not consumed: the base
// class's answer is returned, so a label still handles the release itself.
bool CHTMLFormView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == backLabel_)
            browser_->backward();
        else if (watched == forwardLabel_)
            browser_->forward();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tamrin
