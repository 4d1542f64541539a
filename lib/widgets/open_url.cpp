#include "lib/widgets/open_url.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "lib/shell.h"
#include "lib/widgets/qt_convert.h"
#include "lib/widgets/user_action.h"

namespace tw {
namespace {

constexpr int kLookEveryMs = 100;
// An opener still running by then has a browser or other program in front of it.
constexpr qint64 kOpenedAfterMs = 10000;

// Looks at one opening until it is settled, then goes.
class OpeningWatch : public QTimer {
  public:
    OpeningWatch(QWidget* parent, std::string_view url, UrlOpening::Target target)
        : QTimer(parent), opening_(url, target), parent_(parent) {
        connect(this, &QTimer::timeout, this, &OpeningWatch::look);
        since_.start();
        start(kLookEveryMs);
        look();
    }

  private:
    void look() {
        const UrlOpening::State state = opening_.Check();
        if (state == UrlOpening::State::Running && since_.elapsed() < kOpenedAfterMs) return;
        stop();
        deleteLater();
        if (state == UrlOpening::State::Failed)
            MessageDlg(parent_, toQString(opening_.Failure()), QMessageBox::Warning);
    }

    UrlOpening opening_;
    QWidget* parent_;
    QElapsedTimer since_;
};

}  // namespace

void OpenURL(QWidget* parent, std::string_view url) {
    new OpeningWatch(parent, url, UrlOpening::Target::WebPage);
}

void OpenInDefaultProgram(QWidget* parent, std::string_view file) {
    new OpeningWatch(parent, file, UrlOpening::Target::File);
}

}  // namespace tw
