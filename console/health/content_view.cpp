/*
 * TContentView takes over link handling from QTextBrowser. Both clicked links and Navigate end up
 * in navigateTo. There, OnBeforeNavigate may cancel the address. Local .htm/.html files are shown
 * in the view, other local files and web or mail links go to OpenExternal, and everything else is
 * dropped. current_ and missing_ remember the last shown or missing page. They serve to resolve
 * relative links and to decide whether a link with a fragment only scrolls the page.
 */
#include "console/health/content_view.h"

#include <QFileInfo>

#include "lib/widgets/open_url.h"
#include "lib/widgets/qt_convert.h"

namespace tw {
namespace {

// Schemes the desktop opens for us: the web and mail.
bool isOutsideLink(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "ftp" || scheme == "news";
}

bool isPage(const QFileInfo& file) {
    const QString suffix = file.suffix().toLower();
    return suffix == "htm" || suffix == "html";
}

}  // namespace

TContentView::TContentView(QWidget* parent) : QTextBrowser(parent) {
    // With both link options off, QTextBrowser follows nothing itself, so every click reaches
    // navigateTo through anchorClicked.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(18);
    OpenExternal = [this](const std::string& address) { OpenURL(this, address); };
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { navigateTo(current_.isEmpty() ? link : current_.resolved(link)); });
}

void TContentView::Navigate(const QString& address) {
    // A relative address is taken as a local file path, not as a URL.
    const QUrl url = QUrl(address).isRelative() ? QUrl::fromLocalFile(address) : QUrl(address);
    navigateTo(url);
}

void TContentView::navigateTo(const QUrl& url) {
    bool cancel = false;
    if (OnBeforeNavigate) OnBeforeNavigate(fromQString(url.toString()), cancel);
    if (cancel) return;
    if (url.isLocalFile()) {
        showLocalFile(url);
    } else if (isOutsideLink(url)) {
        if (OpenExternal) OpenExternal(fromQString(url.toString(QUrl::FullyEncoded)));
    }
    // Anything else (script, data and unknown schemes) goes nowhere.
}

void TContentView::showLocalFile(const QUrl& url) {
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile()) {
        showMissingPage(url);
        return;
    }
    // A local file that is not a page, for example a PDF, is opened outside the view.
    if (!isPage(file)) {
        if (OpenExternal) OpenExternal(fromQString(url.toString(QUrl::FullyEncoded)));
        return;
    }
    QUrl page = url;
    page.setFragment({});
    // A link to a fragment of the page already shown only scrolls. After a missing page, the page
    // is loaded again instead.
    if (!missing_ && page == current_.adjusted(QUrl::RemoveFragment) && url.hasFragment()) {
        scrollToAnchor(url.fragment());
        return;
    }
    missing_ = false;
    current_ = url;
    // The page is loaded without its fragment, and the fragment is scrolled to after loading.
    setSource(page, QTextDocument::HtmlResource);
    if (url.hasFragment()) scrollToAnchor(url.fragment());
}

void TContentView::showMissingPage(const QUrl& url) {
    // The missing address still becomes current_, so relative links on the notice resolve against
    // it, and missing_ blocks the scroll-only case.
    missing_ = true;
    current_ = url;
    const QFileInfo file(url.toLocalFile());
    setHtml(QString("<h2 style=\"color:#1d5c6b\">This page is not available</h2>"
                    "<p>The page <b>%1</b> was not found in the folder<br><tt>%2</tt></p>"
                    "<p>The program's content pages may be incomplete. Installing the program again "
                    "puts them back.</p>")
                .arg(file.fileName().toHtmlEscaped(), file.absolutePath().toHtmlEscaped()));
}

}  // namespace tw
