#include "console/core/break_reminder_ctrl.h"

#include <filesystem>
#include <thread>

#include "lib/break_monitor_protocol.h"
#include "lib/files.h"
#include "lib/logger.h"
#include "platform/message_bus.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

constexpr int kStartAttempts = 20;
constexpr std::chrono::milliseconds kStartPause = 2000ms;
constexpr std::chrono::milliseconds kSettlePause = 2000ms;
constexpr std::chrono::milliseconds kFinalPause = 500ms;

AgentHost realHost() {
    return AgentHost{
        GetAppPath(), [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); },
        [](const std::string& program) { return platform::startProcess(program, {}); }, kAgentCommandTimeout};
}

AgentHost& host() {
    static AgentHost current = realHost();
    return current;
}

// The agent this console started last: while it still runs it is not started again,
// however long its window takes to show.
std::shared_ptr<platform::ChildProcess>& startedAgent() {
    static std::shared_ptr<platform::ChildProcess> agent;
    return agent;
}

void trace(const std::string& line) {
    TLogger::Trace(line);
}

platform::WindowHandle agentWindow() {
    return platform::FindWindow(kAgentWindowClass, kAgentWindowCaption);
}

}  // namespace

void TBreakReminderCTRL::SetHost(AgentHost newHost) {
    host() = std::move(newHost);
}

void TBreakReminderCTRL::ResetHost() {
    host() = realHost();
    startedAgent().reset();
}

bool TBreakReminderCTRL::IsMonitorRunning() {
    if (agentWindow() == 0) return false;
    platform::LResult reply = 0;
    // Looked up again: the window may have gone since.
    const bool sent = platform::SendMessageTimeout(agentWindow(), WM_AGENTCOMMAND, kAgentStatusQuery, 1,
                                                   platform::SMTO_ABORTIFHUNG, host().commandTimeout, &reply);
    trace("Status returned " + std::to_string(sent ? 1 : 0) + " ires = " + std::to_string(reply));
    return (reply | kAgentMonitoringBit) == reply;
}

void TBreakReminderCTRL::StartMonitor() {
    const AgentHost& current = host();
    std::string folder = current.programFolder;
    if (DirExists(folder + "Addins/")) folder += "Addins/";
    const std::string program = folder + kAgentFileName;

    if (agentWindow() == 0) {
        trace(program);
        std::error_code ignored;
        if (std::filesystem::is_regular_file(program, ignored)) {
            for (int attempt = 0; attempt < kStartAttempts && agentWindow() == 0; ++attempt) {
                auto& agent = startedAgent();
                if (agent != nullptr && agent->isRunning()) {
                    trace("Monitor still starting : " + std::string(kAgentFileName));
                } else {
                    trace("Starting monitor : " + std::string(kAgentFileName));
                    agent = current.launch(program);
                }
                current.sleep(kStartPause);
            }
        }
    }
    current.sleep(kSettlePause);

    const platform::WindowHandle window = agentWindow();
    trace("Sending message : " + std::string(kAgentWindowCaption));
    platform::LResult reply = 0;
    const bool sent =
        platform::SendMessageTimeout(window, WM_AGENTCOMMAND, kAgentStarted, 0, platform::SMTO_ABORTIFHUNG,
                                     current.commandTimeout, &reply);
    trace("Sending message returned " + std::to_string(sent ? 1 : 0) + " ires = " + std::to_string(reply));
    current.sleep(kFinalPause);
}

}  // namespace tw
