#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <functional>
#include <string>

namespace tw {

// The view of the console's content pages. Local pages are shown in the view,
// web and mail links go to the desktop's browser, and every address passes the
// page's OnBeforeNavigate first, which may cancel it (the pages' own
// "browserevent:" links are handled there and never followed). A page that is
// missing is said so in the view.
class TContentView : public QTextBrowser {
    Q_OBJECT

  public:
    explicit TContentView(QWidget* parent = nullptr);

    // Called with every address before it is followed; Cancel stops it.
    std::function<void(const std::string& address, bool& cancel)> OnBeforeNavigate;
    // Opens an address outside the view: OpenURL unless a test sets another.
    std::function<void(const std::string& address)> OpenExternal;

    // Goes to a local file (by its path) or an address.
    void Navigate(const QString& address);
    // The local page shown, or the page found missing; empty at first.
    QUrl CurrentAddress() const { return current_; }
    bool ShowsMissingPage() const { return missing_; }

  private:
    void navigateTo(const QUrl& url);
    void showLocalFile(const QUrl& url);
    void showMissingPage(const QUrl& url);

    QUrl current_;
    bool missing_ = false;
};

}  // namespace tw
