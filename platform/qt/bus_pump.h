#pragma once

#include <QObject>

class QSocketNotifier;

namespace tw::platform {

// Serves the window-message bus from the Qt event loop of the thread it lives on,
// which must be the thread that makes the windows (the GUI thread): every message
// reaches its window's handler there, in the order it arrived, also while a modal
// dialog or another nested event loop runs. Make one after the application object.
class BusPump : public QObject {
    Q_OBJECT

  public:
    explicit BusPump(QObject* parent = nullptr);

    // False when the bus cannot be used (no usable runtime folder).
    bool isActive() const { return notifier_ != nullptr; }

  private:
    void serve();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tw::platform
