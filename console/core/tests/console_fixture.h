#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/settingsdoc/default_document.h"
#include "lib/files.h"
#include "platform/hive_store.h"
#include "platform/message_bus.h"

// A program folder of the console's own under the test's TMPDIR: the machine hive
// of a standalone or managed installation, the language file and the help folder
// as the build stages them.
namespace tw::testing {

class ConsoleProgramFolder {
  public:
    explicit ConsoleProgramFolder(bool standalone = true) : folder_(GetTempFolder() + "program/") {
        namespace fs = std::filesystem;
        fs::create_directories(folder_ + "language");
        fs::create_directories(folder_ + "Addins/Language/1033/help");
        fs::copy_file(std::string(TIDEWELL_SOURCE_DIR) + "/assets/language/1033.lng",
                      folder_ + "language/1033.lng", fs::copy_options::overwrite_existing);
        setStandalone(standalone);
        platform::overrideHiveFile(platform::HiveRoot::LocalMachine, folder_ + "machine.reg");
    }
    ~ConsoleProgramFolder() { platform::overrideHiveFile(platform::HiveRoot::LocalMachine, {}); }

    void setStandalone(bool standalone) const {
        std::ofstream(folder_ + "machine.reg")
            << "Tidewell Registry Hive 1\n\n[SOFTWARE\\Halvern Systems\\HLVN]\n"
            << "\"PE\"=dword:0000000" << (standalone ? 1 : 0) << "\n";
    }
    // With a trailing '/'.
    const std::string& path() const { return folder_; }

  private:
    std::string folder_;
};

// A top-level window of the test that keeps every message it receives.
struct WindowRecorder {
    explicit WindowRecorder(const char* className = "TestRecorder") {
        window = platform::WindowEndpoint::create(className, "", [this](const platform::Message& message) {
            received.push_back(message);
            return 0;
        });
    }
    // wParam and lParam of the messages of that number, in the order they came.
    std::vector<std::pair<platform::WParam, platform::LParam>> of(std::uint32_t number) const {
        std::vector<std::pair<platform::WParam, platform::LParam>> found;
        for (const platform::Message& message : received) {
            if (message.message == number) found.emplace_back(message.wParam, message.lParam);
        }
        return found;
    }
    platform::WindowHandle handle() const { return window->handle(); }

    std::unique_ptr<platform::WindowEndpoint> window;
    std::vector<platform::Message> received;
};

// Runs Action while no file can grow, as on a full disk; this fails writes for root too.
inline void WithoutRoomForFiles(const std::function<void()>& action) {
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit none = old;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    action();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
}

// Settings documents damaged from outside, each with the start of its fault.
struct DamagedDocument {
    const char* what;
    std::string text;
    const char* fault;
};
inline std::vector<DamagedDocument> DamagedDocuments() {
    return {{"truncated", DefaultSettingsText().substr(0, 901), "malformed XML at byte"},
            {"garbage", "\x7f\x45LF garbage, no markup at all", "no root element found"}};
}

inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tw::testing
