/*
 * Holds off two screen savers with one call. The desktop's is held by an Inhibit call on the
 * session bus, whose cookie is kept to undo it. The X server's is held by an
 * XScreenSaverSuspension, whose lifetime is the hold. Each is tried on its own: one that cannot be
 * had is traced, and the other still goes ahead. Turning off, or destruction, sends UnInhibit with
 * the cookie and destroys the suspension.
 */
#include "popups/stretchpad/screen_saver_inhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "lib/logger.h"
#include "popups/stretchpad/x_screen_saver.h"

namespace tw {
namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kInterface = "org.freedesktop.ScreenSaver";
constexpr const char* kApplication = "Stretchpad";
constexpr const char* kReason = "An exercise break is running";
// The service answers at once; one that hangs must not hold up the break.
constexpr int kCallTimeoutMs = 2000;

// A session with a bus names its address, or keeps the user's bus in the runtime
// folder. The coach never launches a bus of its own.
bool sessionBusOffered() {
    // An empty variable counts as unset. The error_code overload of is_socket reports false
    // instead of throwing when the runtime folder cannot be read.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime != nullptr && *runtime != '\0' &&
           std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error);
}

void traceNotHeldBack(const std::string& whose, const std::string& why) {
    TLogger::Trace("[STRETCHPAD] " + whose + " screen saver is not held back: " + why);
}

QDBusMessage screenSaverCall(const char* method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

}  // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor() = default;

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    SetScreenSaverRunning(false);
}

void ScreenSaverInhibitor::SetScreenSaverRunning(bool on) {
    if (on) {
        // After any first call with on, xSuspension_ is set even when it holds nothing, so a
        // repeated on never calls Inhibit again.
        if (cookie_ || xSuspension_) return;
        inhibitDesktop();
        xSuspension_ = std::make_unique<XScreenSaverSuspension>();
        if (!xSuspension_->holds()) traceNotHeldBack("The X server's", xSuspension_->problem());
    } else {
        // With no cookie and no suspension this branch changes nothing, so the destructor's call
        // after an earlier off has no effect.
        releaseDesktop();
        xSuspension_.reset();
    }
}

void ScreenSaverInhibitor::inhibitDesktop() {
    if (!sessionBusOffered()) {
        traceNotHeldBack("The desktop's", "no session bus");
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        traceNotHeldBack("The desktop's",
                         "the session bus does not answer (" + bus.lastError().message().toStdString() + ")");
        return;
    }
    // Checked first so that no blocking call is made to a service that is not there.
    if (!bus.interface()->isServiceRegistered(kService)) {
        traceNotHeldBack("The desktop's", std::string("no ") + kService + " on the session bus");
        return;
    }
    QDBusMessage inhibit = screenSaverCall("Inhibit");
    inhibit << QString(kApplication) << QString(kReason);
    // An error reply and a timeout both make the reply invalid, which leaves cookie_ empty and
    // makes releaseDesktop do nothing.
    const QDBusReply<uint> cookie = bus.call(inhibit, QDBus::Block, kCallTimeoutMs);
    if (!cookie.isValid()) {
        traceNotHeldBack("The desktop's", cookie.error().message().toStdString());
        return;
    }
    cookie_ = cookie.value();
}

void ScreenSaverInhibitor::releaseDesktop() {
    if (!cookie_) return;
    QDBusMessage release = screenSaverCall("UnInhibit");
    // UnInhibit must be given the exact cookie that Inhibit returned.
    release << static_cast<uint>(*cookie_);
    // Waited for: the process may end right after, and the call must have gone.
    const QDBusMessage answer = QDBusConnection::sessionBus().call(release, QDBus::Block, kCallTimeoutMs);
    if (answer.type() == QDBusMessage::ErrorMessage)
        TLogger::Trace("[STRETCHPAD] The desktop's screen saver did not take back its inhibition: " +
                       answer.errorMessage().toStdString());
    // Cleared even after an error answer, so a later off does not send the call again.
    cookie_.reset();
}

}  // namespace tw
