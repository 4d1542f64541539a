// The staged program with wmsg as the agent or the console: started in a copy of
// the program folder, where a stand-in Stretchpad records how it was started.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "lib/break_monitor_protocol.h"
#include "lib/client_settings.h"
#include "lib/files.h"
#include "platform/message_bus.h"
#include "popups/pausebell/core/test_hooks.h"
#include "testsupport/wmsg_window.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::PeerProcess;
using testing::WmsgListener;

// The settings the console writes by default, as far as Pausebell reads them.
const std::string kDefaultSettings =
    "<MPCycleLength>5</MPCycleLength><MPRestDuration>10</MPRestDuration><MPWarningPeriod>15</MPWarningPeriod>"
    "<MPReminderSound>3</MPReminderSound><MPReminderStyle>NoActor</MPReminderStyle><UseMPVisual>-1</"
    "UseMPVisual>"
    "<UseMPSound>-1</UseMPSound><MPQuotesFile>Wisdom</MPQuotesFile><EBCycleLength>30</EBCycleLength>"
    "<EBRestDuration>2</EBRestDuration><EBWarningPeriod>5</EBWarningPeriod><EBReminderSound>3</"
    "EBReminderSound>"
    "<EBReminderStyle>NoActor</EBReminderStyle><UseEBSound>-1</UseEBSound><UseEBVisual>-1</UseEBVisual>"
    "<EBCloseOnCycleEnd>1</EBCloseOnCycleEnd><MPCloseOnCycleEnd>0</MPCloseOnCycleEnd>";

// Each test runs Pausebell from its own copy of the staged Addins folder, with a fake Stretchpad
// that records its arguments, and with the settings file rewritten from the console's defaults.
class PausebellProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        addins = GetTempFolder() + "program/Addins/";
        fs::create_directories(addins);
        fs::copy(std::string(TIDEWELL_STAGE_DIR) + "/Addins", addins, fs::copy_options::recursive);
        // The machine.reg file goes beside Addins/, which is where it sits in the staged layout.
        fs::copy(std::string(TIDEWELL_STAGE_DIR) + "/machine.reg", addins + "../machine.reg");
        // The fake Stretchpad writes its arguments, one per line, to a temporary file and then
        // renames it to Stretchpad.dll.args, so the poll in awaitStretchpadArguments never reads a
        // record that is only half written.
        std::ofstream(addins + "Stretchpad.dll")
            << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && /bin/mv \"$0.args.tmp\" \"$0.args\"\n";
        // The owner's execute bit lets the fake be started as a program.
        fs::permissions(addins + "Stretchpad.dll", fs::perms::owner_all);
        setenv("TIDEWELL_DEBUG", "1", 1);
        // This lets tests post TidewellTestPressButton to press Exercises or Close as a click
        // would.
        setenv("TIDEWELL_TEST_HOOKS", "1", 1);
        TQRClientSettings settings;
        settings.Load(false);
        dataPath = settings.DataPath;
        // The default settings are written first, so tests that don't call writeSettings get the
        // console's defaults.
        writeSettings("");
    }

    // Extra elements come first: the first of two elements of one name counts.
    void writeSettings(const std::string& extra) const {
        // Opening the stream truncates the file, so each call replaces the extras of the last one
        // instead of adding to them.
        std::ofstream(dataPath + "10207.xml") << "<Root>" << extra << kDefaultSettings << "</Root>";
    }

    // Pausebell with its trace lines (standard error) read as its output.
    std::unique_ptr<PeerProcess> start(const std::vector<std::string>& arguments) const {
        // The shell runs with $0 set to Pausebell.dll and execs it with standard error joined to
        // standard output; the trace lines become readable output, and the process then waited on
        // is Pausebell itself.
        std::vector<std::string> shell{"-c", "exec \"$0\" \"$@\" 2>&1", addins + "Pausebell.dll"};
        shell.insert(shell.end(), arguments.begin(), arguments.end());
        return std::make_unique<PeerProcess>("/bin/sh", shell);
    }

    // Reads lines until one holds Text; false when none did in time.
    static bool awaitLine(PeerProcess& process, const std::string& text,
                          std::vector<std::string>* seen = nullptr) {
        // The loop stops when readLine yields no line; seen keeps every line read, including the
        // one that matched.
        while (const auto line = process.readLine()) {
            if (seen != nullptr) seen->push_back(*line);
            if (line->find(text) != std::string::npos) return true;
        }
        return false;
    }

    // The pop-up's window from the console's "register pop-up" line.
    static platform::WindowHandle awaitRegistration(WmsgListener& console) {
        const auto line = console.process.readLine();
        // A pop-up registers with a kMsgBreakControlName message whose wParam is 301 and whose
        // lParam is its window handle; the handle is parsed from the text after "lParam=".
        const std::string expected = std::string("name=") + kMsgBreakControlName + " wParam=301 lParam=";
        EXPECT_TRUE(line) << "no message reached the console";
        if (!line) return 0;
        const size_t at = line->find(expected);
        EXPECT_NE(at, std::string::npos) << *line;
        // Zero stands for no registration, and callers assert against it.
        return at == std::string::npos ? 0 : std::stoul(line->substr(at + expected.size()));
    }

    // Runs wmsg with Arguments and returns what it printed.
    static std::string wmsg(const std::vector<std::string>& arguments) {
        // Only the first line printed within 10 s is returned; a non-zero exit fails the test but
        // still returns that line.
        PeerProcess process(WMSG, arguments);
        const auto output = process.readLine(10s);
        EXPECT_EQ(process.wait(), 0) << ::testing::PrintToString(arguments);
        return output.value_or("");
    }

    std::vector<std::string> awaitStretchpadArguments() const {
        const std::string record = addins + "Stretchpad.dll.args";
        // The loop polls up to 2000 times at 10 ms, about 20 s, for the renamed record; if it
        // never appears, the stream fails to open and the list comes back empty.
        for (int i = 0; i < 2000 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(10ms);
        std::ifstream in(record);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string addins;
    std::string dataPath;
};

TEST_F(PausebellProgram, AMicroPauseRegistersShowsAndFollowsTheAgent) {
    WmsgListener console({"--class", "TestConsole"});
    const auto pausebell = start({std::to_string(console.window), "0"});
    const platform::WindowHandle reminder = awaitRegistration(console);
    ASSERT_NE(reminder, 0u);
    ASSERT_TRUE(awaitLine(*pausebell, "[REMINDER] Shown: It's time for a micropause..."));
    // The reminder's class and caption lead to the same handle it registered with.
    EXPECT_EQ(platform::FindWindow("TStretchPadRemMsg", "Micropause Reminder"), reminder);
    EXPECT_EQ(VarToStr(TQRClientSettings().ReadValue("QuoteIndex", std::string())),
              "0");  // a quote was taken

    // Status 310 carries the seconds of rest taken and is traced as BR Inactive; status 102 makes
    // the reminder trace that the monitor stopped.
    wmsg({"post", std::to_string(reminder), kMsgReminderStatusName, "310", "40"});
    EXPECT_TRUE(awaitLine(*pausebell, "[REMINDER] BR Inactive: 40"));
    wmsg({"post", std::to_string(reminder), kMsgReminderStatusName, "102", "0"});
    EXPECT_TRUE(awaitLine(*pausebell, "[CONSOLE] Monitor Stopped"));

    // The console closes a tracked pop-up the way it does: a blocking send with a time-out.
    EXPECT_EQ(wmsg({"send", std::to_string(reminder), "WM_CLOSE", "--timeout", "2000", "--block"}), "0");
    EXPECT_EQ(pausebell->wait(), 0);
    EXPECT_EQ(platform::FindWindow("TStretchPadRemMsg", std::nullopt), 0u);
}

TEST_F(PausebellProgram, TextsComeFromTheSuitesLanguageFile) {
    // With LANG set to US English, the language file written under language/ beside Addins/
    // supplies the micro-pause heading.
    fs::create_directories(addins + "../language");
    std::ofstream(addins + "../language/1033.lng") << "[Pausebell]\nMicroPauseHeading=Time to stretch\n";
    setenv("LANG", "en_US.UTF-8", 1);
    WmsgListener console({"--class", "TestConsole"});
    const auto pausebell = start({std::to_string(console.window), "0"});
    const platform::WindowHandle reminder = awaitRegistration(console);
    EXPECT_TRUE(awaitLine(*pausebell, "[REMINDER] Shown: Time to stretch"));
    wmsg({"send", std::to_string(reminder), "WM_CLOSE", "--timeout", "2000", "--block"});
    EXPECT_EQ(pausebell->wait(), 0);
}

// The agent's seconds of rest taken (status 310) reach Stretchpad as the seconds of
// the break already elapsed, held to the break's length.
TEST_F(PausebellProgram, ExercisesStartsStretchpadWithTheSecondsOfTheBreakTaken) {
    // Worked case: with the default EBRestDuration of 2 the break lasts 120 s, so 250 s taken is
    // held to 120 while 40 passes unchanged, and raising the duration to 3 lets 150 through.
    const struct Case {
        std::string settings;
        const char* kind;
        const char* seconds;
        const char* elapsed;
    } cases[] = {
        {"", "1", "40", "40"},                                      // a two-minute exercise break
        {"<EBRestDuration>3</EBRestDuration>", "1", "150", "150"},  // past a hundred
        {"", "1", "250", "120"},
        {"<MPRestDuration>30</MPRestDuration><MPWarningPeriod>45</MPWarningPeriod>", "0", "10", "10"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.settings + " " + item.seconds);
        writeSettings(item.settings);
        // The old record is removed first, so the wait can only find this run's arguments.
        fs::remove(addins + "Stretchpad.dll.args");
        WmsgListener console({"--class", "TestConsole"});
        const auto pausebell = start({std::to_string(console.window), item.kind});
        const platform::WindowHandle reminder = awaitRegistration(console);
        ASSERT_TRUE(awaitLine(*pausebell, "[REMINDER] Shown"));
        wmsg({"post", std::to_string(reminder), kMsgReminderStatusName, "310", item.seconds});
        ASSERT_TRUE(awaitLine(*pausebell, std::string("[REMINDER] BR Inactive: ") + item.seconds));
        // Pressing Exercises starts Stretchpad with Standard, Demo, 1 and the elapsed seconds;
        // Pausebell then ends by itself.
        wmsg({"post", std::to_string(reminder), kTestPressButtonName, std::to_string(kTestPressExercises)});
        EXPECT_THAT(awaitStretchpadArguments(), ElementsAre("Standard", "Demo", "1", item.elapsed));
        EXPECT_EQ(pausebell->wait(), 0);
    }
}

TEST_F(PausebellProgram, ASecondPausebellEndsAtOnce) {
    WmsgListener console({"--class", "TestConsole"});
    const auto first = start({std::to_string(console.window), "0"});
    const platform::WindowHandle reminder = awaitRegistration(console);
    ASSERT_TRUE(awaitLine(*first, "[REMINDER] Shown"));

    const auto second = start({std::to_string(console.window), "1"});
    // The second Pausebell exits with 0 while the first reminder is still on screen.
    EXPECT_EQ(second->wait(), 0);
    // Anything the second had posted would reach the console before this marker.
    wmsg({"post", std::to_string(console.window), "WM_USER", "7", "7"});
    const auto next = console.process.readLine();
    ASSERT_TRUE(next);
    EXPECT_THAT(*next, HasSubstr("wParam=7 lParam=7"));
    // The first reminder's window is still the only one of its class.
    EXPECT_EQ(platform::FindWindow("TStretchPadRemMsg", std::nullopt), reminder);

    // Close, pressed through the test hook, ends the first reminder.
    wmsg({"post", std::to_string(reminder), kTestPressButtonName, std::to_string(kTestPressClose)});
    EXPECT_EQ(first->wait(), 0);
}

TEST_F(PausebellProgram, WithoutAWindowArgumentEveryWindowHearsOfIt) {
    WmsgListener console({"--class", "TestConsole"});
    // The argument "abc" names no window, yet the test console still receives the registration.
    const auto pausebell = start({"abc", "1"});
    const platform::WindowHandle reminder = awaitRegistration(console);  // by broadcast
    ASSERT_TRUE(awaitLine(*pausebell, "[REMINDER] Shown: It's time for an exercise break..."));
    // Kind 1 shows the exercise-break reminder under its own caption.
    EXPECT_EQ(platform::FindWindow("TStretchPadRemMsg", "Exercise Break Reminder"), reminder);
    wmsg({"send", std::to_string(reminder), "WM_CLOSE", "--timeout", "2000", "--block"});
    EXPECT_EQ(pausebell->wait(), 0);
}

TEST_F(PausebellProgram, OtherKindsOnlyRegister) {
    WmsgListener console({"--class", "TestConsole"});
    // Kind 2 registers and then ends without showing anything; the output is also checked for the
    // absence of a line holding "ERROR: Pref".
    const auto pausebell = start({std::to_string(console.window), "2"});
    EXPECT_NE(awaitRegistration(console), 0u);
    std::vector<std::string> output;
    EXPECT_FALSE(awaitLine(*pausebell, "[REMINDER] Shown", &output));  // the output ends with the program
    EXPECT_EQ(pausebell->wait(), 0);
    EXPECT_THAT(output, Not(::testing::Contains(HasSubstr("ERROR: Pref"))));
}

TEST_F(PausebellProgram, WithOnlyTheSoundItEndsAfterTheSound) {
    // Visual is switched off and sound is on, so no window is shown and the program waits out its
    // sound-only delay.
    writeSettings(
        "<UseMPVisual>0</UseMPVisual><UseMPSound>-1</UseMPSound><MPReminderSound>2</MPReminderSound>");
    WmsgListener console({"--class", "TestConsole"});
    const auto started = std::chrono::steady_clock::now();
    const auto pausebell = start({std::to_string(console.window), "0"});
    EXPECT_NE(awaitRegistration(console), 0u);
    // With nothing shown, the output ends without a Shown line.
    EXPECT_FALSE(awaitLine(*pausebell, "[REMINDER] Shown"));
    EXPECT_EQ(pausebell->wait(), 0);
    // It waited for the sound rather than ending at once (no upper bound is asserted).
    EXPECT_GE(std::chrono::steady_clock::now() - started, 900ms);
}

}  // namespace
}  // namespace tw
