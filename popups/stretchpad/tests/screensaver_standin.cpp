// The desktop's screen saver as the coach's tests need it: takes the name
// org.freedesktop.ScreenSaver on the session bus and prints each call it gets, one
// line each, so that a test can read who inhibited it, why, and what was let go:
//   ready
//   Inhibit <application>|<reason> <cookie>
//   UnInhibit <cookie>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <cstdio>

namespace {

class ScreenSaverStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

  public slots:
    uint Inhibit(const QString& application, const QString& reason) {
        std::printf("Inhibit %s|%s %u\n", qPrintable(application), qPrintable(reason), ++lastCookie_);
        std::fflush(stdout);
        return lastCookie_;
    }
    void UnInhibit(uint cookie) {
        std::printf("UnInhibit %u\n", cookie);
        std::fflush(stdout);
    }

  private:
    uint lastCookie_ = 40;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    ScreenSaverStandIn standIn;
    if (!bus.registerObject("/org/freedesktop/ScreenSaver", &standIn, QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.ScreenSaver")) {
        std::fprintf(stderr, "screensaver-standin: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "screensaver_standin.moc"
