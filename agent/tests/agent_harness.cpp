/*
 * Sets up and drives an end-to-end fixture around a private copy of the agent. The constructor
 * builds a program folder and a records folder, copies in the staged agent and machine.reg, and
 * writes shell scripts in place of the pop-up and coach; these append their arguments to files
 * under records_, and the pop-up script also writes its pid there and execs wmsg, which logs to a
 * timestamped .log. start must run before control or floodWithNames, because both use the window
 * handle it stores. The destructor ends the agent before signalling the recorded pop-up pids.
 */
#include "agent/tests/agent_harness.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "lib/break_monitor_protocol.h"
#include "lib/files.h"
#include "lib/suite_folders.h"
#include "platform/bus_wire.h"
#include "platform/message_bus.h"
#include "platform/runtime_folder.h"
#include "platform/unique_fd.h"

namespace tw::testing {

namespace fs = std::filesystem;

namespace {

// Setting owner_all replaces the mode outright, so the script becomes executable by its owner
// only.
void writeScript(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
    fs::permissions(path, fs::perms::owner_all);
}

}  // namespace

// A missing or unreadable file fails the first getline, so the result is an empty vector.
std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// program_ is built from folder_, which works only because folder_ is declared before program_.
AgentHarness::AgentHarness()
    : folder_(GetTempFolder() + "program/"),
      records_(GetTempFolder() + "records/"),
      program_(folder_ + "Addins/mon_tlm.dll") {
    fs::create_directories(folder_ + "Addins");
    fs::create_directories(records_);
    // With default options copy_file throws when the target already exists, so the program folder
    // must start without these files.
    fs::copy_file(std::string(TIDEWELL_STAGE_DIR) + "/Addins/mon_tlm.dll", program_);
    fs::copy_file(std::string(TIDEWELL_STAGE_DIR) + "/machine.reg", folder_ + "machine.reg");
    // The reminder pop-up: records its arguments, makes its window known to the
    // window named by its first argument (control 301) and logs what that window
    // receives until it is closed.
    writeScript(folder_ + "Addins/Pausebell.dll",
                "#!/bin/sh\n"
                "records='" +
                    records_ +
                    "'\n"
                    "exec 2>>\"$records/stand-in.err\"\n"
                    "printf '%s\\n' \"$*\" >> \"$records/pausebell.args\"\n"
                    "echo $$ >> \"$records/stand-in.pids\"\n"
                    "exec '" WMSG
                    "' listen --class TStretchPadRemMsg --caption 'Micropause Reminder' --announce \"$1," +
                    std::string(kMsgBreakControlName) +
                    ",301\" > \"$records/pausebell-$(date +%s%N).log\"\n");
    // The exercise coach: records its arguments and says a line on each of its streams.
    writeScript(folder_ + "Addins/Stretchpad.dll",
                "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + records_ + "stretchpad.args'\n" +
                    "echo 'The coach stands in.'\necho 'It shows no window.' >&2\n");
}

AgentHarness::~AgentHarness() {
    // The agent is ended first, so the remaining pids are signalled only after it has gone.
    agent_.reset();
    // The pop-up stand-ins still open end with their listening windows.
    for (const std::string& pid : FileLines(records_ + "stand-in.pids"))
        ::kill(static_cast<pid_t>(std::stol(pid)), SIGTERM);
}

std::string AgentHarness::dataPath() const {
    return SuiteFolder(kDataFolderWord);
}

void AgentHarness::writeSettings(const std::string& elements) const {
    fs::create_directories(dataPath());
    std::ofstream(dataPath() + "10207.xml") << "<Root>" << elements << "</Root>\r\n";
}

void AgentHarness::start(const std::vector<std::string>& arguments, PeerOptions options) {
    agent_ = std::make_unique<PeerProcess>(program_, arguments, options);
    // The lambda stores each lookup in agentWindow_, so on success the handle is kept for later
    // calls; a timeout throws instead.
    if (!WaitUntil([this] {
            agentWindow_ = platform::FindWindow(kAgentWindowClass, kAgentWindowCaption);
            return agentWindow_ != 0;
        })) {
        throw std::runtime_error("the agent's window did not appear");
    }
}

// Each line is read with its own 20-second limit, and reading stops at the first empty result; a
// process with no exit code gives -1.
int AgentHarness::runCommand(const std::vector<std::string>& arguments, std::string* output) const {
    PeerProcess command(program_, arguments);
    std::string text;
    while (const auto line = command.readLine(std::chrono::seconds(20)))
        text += *line + "\n";
    if (output != nullptr) *output = text;
    return command.wait().value_or(-1);
}

// Log names end in nanoseconds since the epoch, so sorting the paths as text orders pop-ups by
// start time, provided the numbers have equal digit counts.
std::vector<std::vector<WmsgLine>> AgentHarness::reminderMessages() const {
    std::vector<std::string> logs;
    for (const fs::directory_entry& entry : fs::directory_iterator(records_)) {
        if (entry.path().extension() == ".log") logs.push_back(entry.path());
    }
    std::sort(logs.begin(), logs.end());
    std::vector<std::vector<WmsgLine>> all;
    for (const std::string& log : logs) {
        std::vector<WmsgLine> messages;
        for (const std::string& line : FileLines(log)) {
            if (const auto parsed = ParseWmsgLine(line)) messages.push_back(*parsed);
        }
        all.push_back(messages);
    }
    return all;
}

// Only the post's success is returned, not whether the agent acted on it; code travels as the
// first parameter and value as the second.
bool AgentHarness::control(std::uint64_t code, std::int64_t value) const {
    return platform::PostMessage(agentWindow_, platform::RegisterWindowMessage(kMsgBreakControlName), code,
                                 value);
}

// Builds datagrams by hand and sends them to the agent's socket, runtimeFolder/bus/<window>.sock,
// named flood-0 to flood-(count-1); a count of zero sends nothing and returns true.
bool AgentHarness::floodWithNames(int count) const {
    const platform::UniqueFd fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = platform::runtimeFolder() + "/bus/" + std::to_string(agentWindow_) + ".sock";
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    for (int n = 0; n < count; ++n) {
        platform::WireMessage message;
        message.target = agentWindow_;
        message.message = platform::kFirstRegisteredMessage;
        message.name = "flood-" + std::to_string(n);
        const std::string datagram = platform::encodeWire(message);
        while (sendto(fd.get(), datagram.data(), datagram.size(), 0,
                      reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0) {
            // Any other error, such as no socket at that path, ends the flood with false.
            if (errno != EAGAIN) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(100));  // its reader empties it at once
        }
    }
    return true;
}

}  // namespace tw::testing
