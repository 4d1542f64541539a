#include "agent/tests/agent_harness.h"

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "lib/break_monitor_protocol.h"
#include "lib/files.h"
#include "lib/suite_folders.h"
#include "platform/message_bus.h"

namespace tw::testing {

namespace fs = std::filesystem;

namespace {

// The value after "key=" up to the next blank.
std::optional<std::string> field(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return std::nullopt;
    const std::size_t start = at + key.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
        }
    }
    return out;
}

void writeScript(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
    fs::permissions(path, fs::perms::owner_all);
}

}  // namespace

std::optional<WmsgLine> ParseWmsgLine(const std::string& line) {
    WmsgLine parsed;
    if (line.rfind("send ", 0) == 0) {
        parsed.sent = true;
    } else if (line.rfind("post ", 0) != 0) {
        return std::nullopt;
    }
    const auto message = field(line, "message");
    const auto wParam = field(line, "wParam");
    const auto lParam = field(line, "lParam");
    if (!message || !wParam || !lParam) return std::nullopt;
    parsed.message = static_cast<std::uint32_t>(std::stoul(*message));
    parsed.name = field(line, "name").value_or("");
    parsed.wParam = std::stoull(*wParam);
    parsed.lParam = std::stoll(*lParam);
    if (const auto dwData = field(line, "dwData")) {
        parsed.dwData = std::stoull(*dwData);
        const std::size_t start = line.find(" text=\"");
        if (start != std::string::npos) {
            const std::string text = unescaped(line.substr(start + 7, line.size() - start - 8));
            parsed.text = text.substr(0, text.find('\0'));
        }
    }
    return parsed;
}

std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

WmsgWindow::WmsgWindow(std::vector<std::string> options) : listener_(std::move(options)) {}

std::optional<WmsgLine> WmsgWindow::waitFor(const std::function<bool(const WmsgLine&)>& match,
                                            std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        const auto line = listener_.process.readLine(left);
        if (!line) return std::nullopt;
        const auto parsed = ParseWmsgLine(*line);
        if (!parsed) continue;
        seen_.push_back(*parsed);
        if (match(*parsed)) return parsed;
    }
}

std::optional<WmsgLine> WmsgWindow::sawOrWaitFor(std::size_t since,
                                                 const std::function<bool(const WmsgLine&)>& match) {
    for (std::size_t i = since; i < seen_.size(); ++i) {
        if (match(seen_[i])) return seen_[i];
    }
    return waitFor(match);
}

AgentHarness::AgentHarness()
    : folder_(GetTempFolder() + "program/"),
      records_(GetTempFolder() + "records/"),
      program_(folder_ + "Addins/mon_tlm.dll") {
    fs::create_directories(folder_ + "Addins");
    fs::create_directories(records_);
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
                    "exec >/dev/null 2>>\"$records/stand-in.err\"\n"
                    "printf '%s\\n' \"$*\" >> \"$records/pausebell.args\"\n"
                    "echo $$ >> \"$records/stand-in.pids\"\n"
                    "log=\"$records/pausebell-$(date +%s%N).log\"\n"
                    "'" WMSG
                    "' listen --class TStretchPadRemMsg --caption 'Micropause Reminder' > \"$log\" &\n"
                    "listener=$!\n"
                    "trap 'kill $listener 2>/dev/null; exit 143' TERM INT\n"
                    "until grep -q '^ready' \"$log\" 2>/dev/null; do sleep 0.01; done\n"
                    "window=$(sed -n 's/^ready window=//p' \"$log\")\n"
                    "'" WMSG "' post \"$1\" " +
                    std::string(kMsgBreakControlName) +
                    " 301 \"$window\"\n"
                    "wait $listener\n");
    writeScript(folder_ + "Addins/Stretchpad.dll",
                "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + records_ + "stretchpad.args'\n");
}

AgentHarness::~AgentHarness() {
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

void AgentHarness::start(const std::vector<std::string>& arguments) {
    agent_ = std::make_unique<platform::peers::PeerProcess>(program_, arguments);
    if (!WaitUntil([this] {
            agentWindow_ = platform::FindWindow(kAgentWindowClass, kAgentWindowCaption);
            return agentWindow_ != 0;
        })) {
        throw std::runtime_error("the agent's window did not appear");
    }
}

int AgentHarness::runCommand(const std::vector<std::string>& arguments, std::string* output) const {
    platform::peers::PeerProcess command(program_, arguments);
    std::string text;
    while (const auto line = command.readLine(std::chrono::seconds(20)))
        text += *line + "\n";
    if (output != nullptr) *output = text;
    return command.wait().value_or(-1);
}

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

bool AgentHarness::control(std::uint64_t code, std::int64_t value) const {
    return platform::PostMessage(agentWindow_, platform::RegisterWindowMessage(kMsgBreakControlName), code,
                                 value);
}

}  // namespace tw::testing
