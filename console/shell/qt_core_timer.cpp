/*
 * Runs the console logic's CoreTimer on a QTimer: each timeout calls onTimeout when one is set,
 * and the factory from QtTimers makes a new timer on each call.
 */
#include "console/shell/qt_core_timer.h"

#include <QTimer>

namespace tw {
namespace {

class QtCoreTimer : public CoreTimer {
  public:
    QtCoreTimer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (onTimeout) onTimeout();
        });
    }
    void start(std::chrono::milliseconds interval) override { timer_.start(interval); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

  private:
    QTimer timer_;
};

}  // namespace

TimerFactory QtTimers() {
    return [] { return std::make_unique<QtCoreTimer>(); };
}

}  // namespace tw
