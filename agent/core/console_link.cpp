#include "agent/core/console_link.h"

#include "agent/core/agent_commands.h"
#include "lib/break_monitor_protocol.h"
#include "lib/logger.h"

namespace tw {

using platform::HWND_BROADCAST;

namespace {

// A console that does not take a text within this time counts as gone.
constexpr std::chrono::milliseconds kTextTimeout{2000};

}  // namespace

ConsoleLink::ConsoleLink(platform::WindowHandle agent)
    : agent_(agent),
      msgBreakStatus_(platform::RegisterWindowMessage(kMsgBreakStatusName)),
      msgBreakControl_(platform::RegisterWindowMessage(kMsgBreakControlName)) {}

platform::WindowHandle ConsoleLink::mainWindow() {
    if (main_ == 0) main_ = platform::FindWindow(kConsoleWindowClass, std::nullopt);
    return main_;
}

void ConsoleLink::post(platform::WParam code, platform::LParam value) {
    const platform::WindowHandle window = mainWindow();
    if (window != 0 && platform::PostMessage(window, msgBreakStatus_, code, value)) return;
    if (window != 0) {
        lost("the console main window has gone");
        return;
    }
    platform::PostMessage(HWND_BROADCAST, msgBreakStatus_, code, value);
}

void ConsoleLink::lost(const std::string& why) {
    TLogger::Trace("[AGENT] Console lost: " + why);
    main_ = 0;
    page_ = 0;
    if (!listening_) return;
    listening_ = false;
    // Whoever listens now answers with its page (201).
    platform::PostMessage(HWND_BROADCAST, msgBreakStatus_, kStatusQuery, 0);
}

void ConsoleLink::announceStarted() {
    platform::PostMessage(HWND_BROADCAST, msgBreakStatus_, kStatusMonitorStarted, agent_);
}

void ConsoleLink::announceStopped() {
    platform::PostMessage(HWND_BROADCAST, msgBreakStatus_, kStatusMonitorStopped, 0);
}

void ConsoleLink::settingsReloaded() {
    post(kStatusReloadSettings, 0);
}

void ConsoleLink::subscribe(platform::WindowHandle page) {
    TLogger::Trace("[AGENT] Console page " + std::to_string(page) + " listens");
    page_ = page;
    main_ = 0;  // found again: the console may have started anew
    listening_ = true;
}

void ConsoleLink::consoleClosing() {
    TLogger::Trace("[AGENT] Console closing");
    listening_ = false;
    page_ = 0;
    main_ = 0;
}

void ConsoleLink::whoIsThere() {
    post(kStatusMonitorStarted, agent_);
}

bool ConsoleLink::bringConsoleToFront() {
    // Looked up afresh: the person may have closed the console and started another.
    const platform::WindowHandle console = platform::FindWindow(kConsoleWindowClass, std::nullopt);
    return console != 0 && platform::PostMessage(console, msgBreakControl_, kControlShowConsole, agent_);
}

void ConsoleLink::postStatus(platform::WParam code, platform::LParam value) {
    if (listening_) post(code, value);
}

void ConsoleLink::sendText(std::uint64_t tag, const std::string& text) {
    if (!listening_) return;
    // Texts need a window: the main window, else the page that asked.
    const platform::WindowHandle window = mainWindow() != 0 ? main_ : page_;
    if (window == 0) return;
    // The receiver reads a zero-terminated text.
    const std::string data = text + '\0';
    if (!platform::SendCopyData(window, agent_, tag, data, platform::SMTO_BLOCK | platform::SMTO_ABORTIFHUNG,
                                kTextTimeout)) {
        lost(platform::lastBusError());
    }
}

}  // namespace tw
