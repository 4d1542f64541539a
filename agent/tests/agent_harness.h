#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/peer_process.h"
#include "testsupport/wait_until.h"
#include "testsupport/wmsg_window.h"
#include "testsupport/x11_test_support.h"

// End-to-end tests of the real agent: a private copy of the staged program folder
// whose reminder pop-up and exercise coach are stand-ins that record how they were
// started, wmsg as the console, a private display, and the agent run in simulation.
namespace tw::testing {

// The lines of a file, or none when it does not exist.
std::vector<std::string> FileLines(const std::string& path);

class AgentHarness {
  public:
    // Starts a private Xvfb (the agent does not run without a display), copies the
    // staged agent into a program folder under TMPDIR and writes the stand-in
    // pop-ups beside it.
    AgentHarness();
    ~AgentHarness();

    // Writes the settings document with these elements (inside Root).
    void writeSettings(const std::string& elements) const;
    // Starts the agent with these arguments and waits for its window.
    void start(const std::vector<std::string>& arguments, PeerOptions options = {});
    // Runs the agent program once more with Arguments (a command) and returns its
    // exit code; its output goes to Output.
    int runCommand(const std::vector<std::string>& arguments, std::string* output = nullptr) const;

    const XvfbServer& display() const { return display_; }
    unsigned agentWindow() const { return agentWindow_; }
    PeerProcess& process() { return *agent_; }
    const std::string& agentProgram() const { return program_; }
    std::string dataPath() const;

    // The argument lines the stand-ins were started with.
    std::vector<std::string> reminderStarts() const { return FileLines(records_ + "pausebell.args"); }
    std::vector<std::string> coachStarts() const { return FileLines(records_ + "stretchpad.args"); }
    // What each reminder pop-up's window received, oldest pop-up first.
    std::vector<std::vector<WmsgLine>> reminderMessages() const;

    // Posts MsgBreakControl to the agent.
    bool control(std::uint64_t code, std::int64_t value) const;
    // Posts Count messages, each under its own name that no program registered,
    // straight onto the agent's socket, as a misbehaving neighbour would.
    bool floodWithNames(int count) const;

  private:
    XvfbServer display_;   // first: $DISPLAY names it for all that follows
    std::string folder_;   // the program folder, with '/'
    std::string records_;  // where the stand-ins write, with '/'
    std::string program_;  // the agent's copy
    std::unique_ptr<PeerProcess> agent_;
    unsigned agentWindow_ = 0;
};

}  // namespace tw::testing
