#include "lib/widgets/form_position.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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

// The window manager's frame around the form; nothing until it has framed it.
QMargins frameMarginsOf(const QWidget& form) {
    const QRect outer = form.frameGeometry();
    const QRect inner = form.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// pos() is the frame's corner, also for a form moved before it was made, whose
// frame the window manager has yet to put there.
FormPlacement framePlacementOf(const QWidget& form) {
    const QSize outer = form.size().grownBy(frameMarginsOf(form));
    return {form.pos().y(), form.pos().x(), outer.width(), outer.height()};
}

int readInt(const TVettRegEdit& registry, const char* name, int fallback) {
    return VarToInt(registry.ReadValue(name, fallback)).value_or(fallback);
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
    FormPlacement frame = framePlacementOf(*form_);
    const TVettRegEdit registry = registryAt(FormKey());
    // A position that was never saved whole leaves the form where it is.
    if (registry.ValueExists("Top") && registry.ValueExists("Left")) {
        frame.top = readInt(registry, "Top", frame.top);
        frame.left = readInt(registry, "Left", frame.left);
        if (StoreSize && registry.ValueExists("Right")) {
            const QSize saved = QSize(readInt(registry, "Right", form_->width()),
                                      readInt(registry, "Bottom", form_->height()))
                                    .grownBy(frameMarginsOf(*form_));
            frame.width = saved.width();
            frame.height = saved.height();
        }
        if (StoreMaximised && registry.ValueExists("Maximized") && readInt(registry, "Maximized", 0) == 1) {
            form_->setWindowState(form_->windowState() | Qt::WindowMaximized);
            return;
        }
    }
    place(frameOnScreen(frame));
    framePending_ = true;
}

void TVettFormPosition::SavePosition() {
    if (form_->windowState() & Qt::WindowMinimized) return;
    const TVettRegEdit registry = registryAt(FormKey());
    registry.WriteValue("Top", form_->pos().y());
    registry.WriteValue("Left", form_->pos().x());
    registry.WriteValue("Right", form_->width());
    registry.WriteValue("Bottom", form_->height());
    registry.WriteValue("Maximized", (form_->windowState() & Qt::WindowMaximized) ? 1 : 0);
}

FormPlacement TVettFormPosition::frameOnScreen(const FormPlacement& frame) const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return frame;
    const QRect free = screen->availableGeometry();
    const QMargins margins = frameMarginsOf(*form_);
    const QSize smallest = form_->minimumSize().grownBy(margins);
    return PlaceOnScreen(frame, {free.left(), free.top(), free.width(), free.height()}, smallest.width(),
                         smallest.height());
}

void TVettFormPosition::place(const FormPlacement& frame) {
    const QSize client = QSize(frame.width, frame.height).shrunkBy(frameMarginsOf(*form_));
    if (client != form_->size()) form_->resize(client);
    form_->move(frame.left, frame.top);
    // A window that is made but not yet framed would be moved by its client area,
    // and the window manager would put the frame above that: the place would creep
    // up by a title bar every session. Asking for the frame's place has the window
    // manager put the frame's corner there.
    if (QWindow* window = form_->windowHandle()) window->setFramePosition(QPoint(frame.left, frame.top));
}

void TVettFormPosition::keepOnScreen() {
    if (form_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
    const FormPlacement framed = framePlacementOf(*form_);
    const FormPlacement placed = frameOnScreen(framed);
    if (placed != framed) place(placed);
}

bool TVettFormPosition::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_) {
        if (event->type() == QEvent::Show) {
            // Before the form's own show handling, which therefore sees the restored place.
            RestorePosition();
            if (QWindow* window = form_->windowHandle()) window->installEventFilter(this);
        } else if (event->type() == QEvent::Close) {
            // The form's own close handling first (it may refuse the close), then the save.
            QObject* target = form_;
            const bool handled = target->event(event);
            SavePosition();
            return handled;
        }
    } else if (framePending_ && event->type() == QEvent::Expose && watched == form_->windowHandle() &&
               form_->windowHandle()->isExposed()) {
        // Shown and framed: now the frame's real size tells whether all of it is on the screen.
        framePending_ = false;
        keepOnScreen();
    }
    return false;
}

}  // namespace tw
