#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QShowEvent>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/core/console_pages.h"
#include "console/core/tests/console_fixture.h"
#include "console/shell/break_cycle_monitor_page.h"
#include "console/shell/break_debug_page.h"
#include "console/shell/main_window.h"
#include "console/shell/tests/page_host.h"
#include "lib/client_settings.h"
#include "lib/files.h"
#include "lib/widgets/user_action.h"
#include "platform/qt/bus_pump.h"

// The console main window in a test: a program folder of its own whose Pausebell
// records how it was started, the message boxes recorded rather than shown, and
// a settings page that records what the window hands it.
namespace tw::testing {

// Stands for a settings page: records, at each showing, the document text and (for
// the role Settings) the mode it would take from the console context.
class RecordingSettingsPage : public TConsolePage {
  public:
    RecordingSettingsPage(const PageContext& context, QWidget* parent) : TConsolePage(context, parent) {
        ++created;
    }
    void SaveSettings() override { ++saves; }

    static inline int created = 0;
    std::vector<std::string> settingsXml;
    std::vector<bool> standalone;
    int saves = 0;

  protected:
    void showEvent(QShowEvent* event) override {
        TConsolePage::showEvent(event);
        if (event->spontaneous()) return;
        settingsXml.push_back(Context().console.SettingsXML());
        if (Context().role == PageRole::Settings) standalone.push_back(Context().console.Standalone());
    }
};

inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class ConsoleWindowTest : public ::testing::Test, protected MessageRecorder {
  protected:
    void SetUp() override {
        RecordingSettingsPage::created = 0;
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", "en_US.UTF-8", 1);
        records = GetTempFolder() + "records/";
        std::filesystem::create_directories(records);
        std::filesystem::create_directories(program.path() + "Addins");
        writeStandIn(program.path() + "Addins/Pausebell.dll", "pausebell");
    }
    // A program that records its arguments, one line per start, in <records>/<name>.args.
    void writeStandIn(const std::string& path, const std::string& name) const {
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << records << name << ".args'\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    std::vector<std::string> starts(const std::string& name) const {
        std::ifstream in(records + name + ".args");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    static std::string documentPath() {
        TQRClientSettings settings;
        settings.Load(false);
        return AddTrailingBackslash(settings.DataPath) + "10207.xml";
    }

    static ConsoleParts installedParts() {
        ConsoleParts parts;
        parts.pages.add<TfrmBreakCycleMonitor>(pages::BreakCycleMonitor);
        parts.pages.add<TfrmBreakDebug>(pages::BreakDebug);
        parts.pages.add<RecordingSettingsPage>(pages::MicroPauseSettings);
        parts.pages.add<RecordingSettingsPage>(pages::AdvancedSettings);
        return parts;
    }

    std::unique_ptr<TFrmOrvConsole> create(std::vector<std::string> arguments = {},
                                           ConsoleParts parts = installedParts()) {
        std::string error;
        auto window =
            TFrmOrvConsole::Create({program.path(), std::move(arguments)}, std::move(parts), &error);
        EXPECT_NE(window, nullptr) << error;
        return window;
    }

    ConsoleProgramFolder program;
    platform::BusPump pump;
    std::string records;
};

}  // namespace tw::testing
