#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tests/peer_process.h"

// End-to-end tests of the real agent: a private copy of the staged program folder
// whose reminder pop-up and exercise coach are stand-ins that record how they were
// started, wmsg as the console, and the agent run in simulation.
namespace tw::testing {

// One message as wmsg listen prints it.
struct WmsgLine {
    bool sent = false;
    std::uint32_t message = 0;
    std::string name;  // of a registered message
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    std::optional<std::uint64_t> dwData;
    std::string text;  // WM_COPYDATA: up to the terminating NUL

    bool is(const char* registeredName, std::uint64_t code) const {
        return name == registeredName && wParam == code;
    }
};

std::optional<WmsgLine> ParseWmsgLine(const std::string& line);

// The lines of a file, or none when it does not exist.
std::vector<std::string> FileLines(const std::string& path);

// Waits (polling every 10 ms) until Done holds; false after Timeout.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));

// A window of wmsg listen, with the lines it has printed.
class WmsgWindow {
  public:
    explicit WmsgWindow(std::vector<std::string> options);
    unsigned window() const { return listener_.window; }
    // Reads lines until one satisfies Match; every line read is kept in Seen.
    std::optional<WmsgLine> waitFor(const std::function<bool(const WmsgLine&)>& match,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // The same, looking first at the lines seen from Since on: a sent message is
    // served before the posted ones queued ahead of it, so it may have come first.
    std::optional<WmsgLine> sawOrWaitFor(std::size_t since,
                                         const std::function<bool(const WmsgLine&)>& match);
    const std::vector<WmsgLine>& seen() const { return seen_; }

  private:
    platform::peers::Listener listener_;
    std::vector<WmsgLine> seen_;
};

class AgentHarness {
  public:
    // Copies the staged agent into a program folder under TMPDIR and writes the
    // stand-in pop-ups beside it.
    AgentHarness();
    ~AgentHarness();

    // Writes the settings document with these elements (inside Root).
    void writeSettings(const std::string& elements) const;
    // Starts the agent with these arguments and waits for its window.
    void start(const std::vector<std::string>& arguments);
    // Runs the agent program once more with Arguments (a command) and returns its
    // exit code; its output goes to Output.
    int runCommand(const std::vector<std::string>& arguments, std::string* output = nullptr) const;

    unsigned agentWindow() const { return agentWindow_; }
    platform::peers::PeerProcess& process() { return *agent_; }
    const std::string& agentProgram() const { return program_; }
    std::string dataPath() const;

    // The argument lines the stand-ins were started with.
    std::vector<std::string> reminderStarts() const { return FileLines(records_ + "pausebell.args"); }
    std::vector<std::string> coachStarts() const { return FileLines(records_ + "stretchpad.args"); }
    // What each reminder pop-up's window received, oldest pop-up first.
    std::vector<std::vector<WmsgLine>> reminderMessages() const;

    // Posts MsgBreakControl to the agent.
    bool control(std::uint64_t code, std::int64_t value) const;

  private:
    std::string folder_;   // the program folder, with '/'
    std::string records_;  // where the stand-ins write, with '/'
    std::string program_;  // the agent's copy
    std::unique_ptr<platform::peers::PeerProcess> agent_;
    unsigned agentWindow_ = 0;
};

}  // namespace tw::testing
