/*
 * Starts the reminder pop-up, but holds each start on a polling timer until the copy launched
 * before has ended or the close time-out has passed. The timer's tick drives poll, and both paths
 * end in launch.
 */
#include "console/core/reminder_launcher.h"

#include "lib/break_monitor_protocol.h"
#include "lib/logger.h"

namespace tw {

ReminderLauncher::ReminderLauncher(const TimerFactory& makeTimer, Launch launch)
    : timer_(makeTimer()), launch_(std::move(launch)) {
    // With no Launch given, startProcess is used; a failed start is only traced, and it leaves
    // last_ null.
    if (!launch_) {
        launch_ = [](const std::string& program, const std::vector<std::string>& arguments) {
            platform::StartError failure;
            auto child = platform::startProcess(program, arguments, &failure);
            if (!child) TLogger::Trace("[CONSOLE] " + failure.message);
            return child;
        };
    }
    timer_->onTimeout = [this] { poll(); };
}

void ReminderLauncher::Start(std::string program, std::vector<std::string> arguments) {
    program_ = std::move(program);
    arguments_ = std::move(arguments);
    waited_ = std::chrono::milliseconds(0);
    if (last_ != nullptr && last_->isRunning()) {
        timer_->start(kPollInterval);
        return;
    }
    timer_->stop();
    launch();
}

void ReminderLauncher::poll() {
    waited_ += kPollInterval;
    // Each poll adds 20 ms to waited_. Once waited_ reaches kPopupCloseTimeout, the new copy
    // launches even if the old one still runs.
    if (last_->isRunning() && waited_ < kPopupCloseTimeout) return;
    timer_->stop();
    launch();
}

void ReminderLauncher::launch() {
    last_ = launch_(program_, arguments_);
}

}  // namespace tw
