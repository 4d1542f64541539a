// The yardstick of the console's start-up benchmark: the least Qt Widgets program
// that shows a window, says "painted" on its standard error when it first paints,
// and ends.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdio>

namespace {

class Window : public QLabel {
  public:
    Window() : QLabel(QStringLiteral("Hello")) { resize(750, 640); }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (painted_) return;
        painted_ = true;
        std::fprintf(stderr, "painted\n");
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }

  private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Window window;
    window.show();
    return application.exec();
}
