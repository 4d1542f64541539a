#include "lib/widgets/form_position.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "lib/form_placement.h"
#include "lib/registry.h"
#include "lib/widgets/qt_convert.h"

namespace tw {
namespace {

constexpr const char* kFormsKey = "Software\\Vett\\Forms\\";

TVettRegEdit registryAt(const std::string& key) {
    TVettRegEdit registry;
    registry.RootKey = hkCurrentUser;
    registry.SetKey(key);
    return registry;
}

}  // namespace

TVettFormPosition::TVettFormPosition(QWidget* form) : QObject(form), form_(form) {
    form_->installEventFilter(this);
}

std::string TVettFormPosition::FormKey() const {
    QString name = form_->objectName();
    if (name.isEmpty()) name = QString::fromLatin1(form_->metaObject()->className());
    return kFormsKey + fromQString(QCoreApplication::applicationName()) + "\\" + fromQString(name);
}

void TVettFormPosition::RestorePosition() {
    const TVettRegEdit registry = registryAt(FormKey());
    // A position that was never saved whole leaves the form where it is.
    if (!registry.ValueExists("Top") || !registry.ValueExists("Left")) return;

    FormPlacement placement{form_->y(), form_->x(), form_->width(), form_->height()};
    placement.top = VarToInt(registry.ReadValue("Top", placement.top)).value_or(placement.top);
    placement.left = VarToInt(registry.ReadValue("Left", placement.left)).value_or(placement.left);
    if (StoreSize && registry.ValueExists("Right")) {
        placement.width = VarToInt(registry.ReadValue("Right", placement.width)).value_or(placement.width);
        placement.height =
            VarToInt(registry.ReadValue("Bottom", placement.height)).value_or(placement.height);
    }
    const bool maximised = StoreMaximised && registry.ValueExists("Maximized") &&
                           VarToInt(registry.ReadValue("Maximized", 0)) == 1;

    if (maximised) {
        form_->setWindowState(form_->windowState() | Qt::WindowMaximized);
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize =
        screen != nullptr ? screen->geometry().size() : QSize(placement.width, placement.height);
    placement = ClampToScreen(placement, screenSize.width(), screenSize.height());
    form_->move(placement.left, placement.top);
    if (StoreSize) form_->resize(placement.width, placement.height);
}

void TVettFormPosition::SavePosition() {
    if (form_->windowState() & Qt::WindowMinimized) return;
    const TVettRegEdit registry = registryAt(FormKey());
    registry.WriteValue("Top", form_->y());
    registry.WriteValue("Left", form_->x());
    registry.WriteValue("Right", form_->width());
    registry.WriteValue("Bottom", form_->height());
    registry.WriteValue("Maximized", (form_->windowState() & Qt::WindowMaximized) ? 1 : 0);
}

bool TVettFormPosition::eventFilter(QObject* watched, QEvent* event) {
    if (watched != form_) return false;
    if (event->type() == QEvent::Show) {
        // Before the form's own show handling, which therefore sees the restored place.
        RestorePosition();
    } else if (event->type() == QEvent::Close) {
        // The form's own close handling first (it may refuse the close), then the save.
        QObject* target = form_;
        const bool handled = target->event(event);
        SavePosition();
        return handled;
    }
    return false;
}

}  // namespace tw
