#pragma once

#include <QFrame>
#include <functional>
#include <string>

class QLabel;

namespace tw {

// Covers a settings page whose document could not be read, so that no value from
// nowhere is shown or edited: it says that nothing was read, names the file and
// the fault, and offers the way out, setting the file aside.
class UnreadableDocumentNotice : public QFrame {
    Q_OBJECT

  public:
    explicit UnreadableDocumentNotice(QWidget* page);

    // Covers the page with Fault ("<file>: malformed XML at byte 901: ..."); an empty
    // Fault uncovers it.
    void ShowFault(const std::string& fault);
    // The person asked to set the file aside.
    std::function<void()> OnSetAside;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void coverPage(bool cover);

    QLabel* fault_;
};

}  // namespace tw
