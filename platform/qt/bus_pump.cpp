#include "platform/qt/bus_pump.h"

#include <QSocketNotifier>

#include "platform/message_bus.h"

namespace tw::platform {
namespace {

// Messages served per wake-up before the event loop gets its turn again; the rest
// wake it once more.
constexpr std::size_t kBatch = 256;

}  // namespace

BusPump::BusPump(QObject* parent) : QObject(parent) {
    const int fd = messageWakeFd();
    if (fd < 0) return;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &BusPump::serve);
}

void BusPump::serve() {
    DispatchMessages(kBatch);
}

}  // namespace tw::platform
