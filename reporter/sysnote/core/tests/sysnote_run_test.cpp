// The staged Sysnote with the switch S, against the support service's stand-in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <regex>

#include "lib/client_settings.h"
#include "lib/files.h"
#include "lib/registry.h"
#include "lib/strings.h"
#include "reporter/core/tests/soap_standin_peer.h"
#include "reporter/sysnote/core/report_text.h"
#include "testsupport/peer_process.h"
#include "testsupport/wait_until.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::PeerOptions;
using testing::PeerOutput;
using testing::PeerProcess;
using testing::SoapStandInPeer;
using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// The program under test is taken from the staged build folder, and each test starts it as a
// separate process.
const std::string kSysnote = std::string(TIDEWELL_STAGE_DIR) + "/Sysnote";
// A section title in the report sits between two lines of exactly 71 hyphens.
const std::string kHyphens(71, '-');

class SysnoteRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The silent run needs no display at all.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
    }

    // Points the suite at the service and runs Sysnote with Switch; its exit code.
    std::optional<int> run(const std::string& address, const std::string& switchText,
                           std::chrono::milliseconds limit = 60s) {
        // The address is written into the user's client settings in the registry before the start,
        // so the run reports to the given address.
        TVettRegEdit user;
        user.SetKey(TQRClientSettings().RegistryKey);
        EXPECT_TRUE(user.WriteValue("SupportServiceAddress", address));
        // Only standard error is read; not being quiet, standard output goes wherever the test's
        // own goes.
        PeerProcess sysnote(kSysnote, {switchText}, PeerOptions{PeerOutput::StandardError, false});
        // wait gives nothing once the limit passes, and the PeerProcess destructor then kills the
        // program when run returns.
        const auto code = sysnote.wait(limit);
        // Standard error is drained after the exit, each read waiting at most 100 ms, and the loop
        // stops at the first gap or at end of the pipe.
        for (auto line = sysnote.readLine(100ms); line; line = sysnote.readLine(100ms))
            errors_.push_back(*line);
        return code;
    }

    // The temporary folder holds nothing the run left behind.
    static Lines leftInTemp() {
        Lines left;
        // Only entries named with 36 upper-case hex digits and hyphens count, so unrelated files
        // in the temporary folder do not fail the tests.
        for (const auto& entry : fs::directory_iterator(GetTempFolder()))
            if (std::regex_match(entry.path().filename().string(), std::regex("[0-9A-F-]{36}")))
                left.push_back(entry.path().string());
        return left;
    }

    // Collects standard-error lines across runs; a test that runs Sysnote more than once must
    // clear it between runs.
    Lines errors_;
};

TEST_F(SysnoteRunTest, SendsTheEchoThenTheWholeReportAndCleansUp) {
    SoapStandInPeer service("ok");
    ASSERT_EQ(run(service.address(), "-S"), 0);
    // There must be exactly two requests: the connection test's echo, then the report.
    ASSERT_EQ(service.requestCount(), 2);
    EXPECT_THAT(service.recorded(1, "http"), HasSubstr("/TestConnection\""));
    EXPECT_EQ(service.recorded(1, "Echo"), "Testing Testing");
    EXPECT_THAT(service.recorded(2, "http"), HasSubstr("/ReportDiagnostics\""));
    EXPECT_EQ(service.recorded(2, "wsid"), "9996");

    // recorded(n, field) gives a field of the nth request, counting from 1.
    const Lines report = SplitLines(service.recorded(2, "Report"));
    ASSERT_GT(report.size(), 20u);
    // The header's five fixed lines, then the results.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(
            report[i].substr(0, report[i].find('=')),
            (Lines{"Report Date", "Report Time", "Report User", "Edition", "Registered Organization"}[i]));
    EXPECT_EQ(report[3], "Edition=Personal");  // the staged installation is standalone
    // An empty line ends the header, so the results start at index 6.
    EXPECT_EQ(report[5], "");
    EXPECT_EQ(report[6], "AppPath=" + std::string(TIDEWELL_STAGE_DIR) + "/");
    Lines names;
    // line ends on the first empty line after the results, which is where the section scan begins.
    size_t line = 6;
    for (; line < report.size() && !report[line].empty(); ++line)
        names.push_back(report[line].substr(0, report[line].find('=')));
    EXPECT_THAT(names, ElementsAre("AppPath", "IsServer", "ServerIP", "ServerPath", "LocalPath", "WorkPath",
                                   "ReportHardware", "PingServer", "ReportHLVNDataFiles", "GetHLVNClientLogs",
                                   "GetHLVNClientXMLs", "ReportProcesses", "RegistryReadTest",
                                   "RegistryWriteTest", "ReportFiles"));

    // The hyphen sections in order, with the log file's block among them.
    Lines titles;
    std::string hardware;
    bool logBlock = false;
    for (size_t i = line; i + 2 < report.size(); ++i) {
        // A title is recognised as a line with a hyphen line directly above and directly below.
        if (report[i] == kHyphens && report[i + 2] == kHyphens) {
            titles.push_back(report[i + 1]);
            if (report[i + 1] == "System Information")
                for (size_t j = i + 3; j < report.size() && !(report[j].empty() && report[j + 1] == kHyphens);
                     ++j)
                    hardware += report[j] + "\n";
        }
        // A line of the form "[[...log]]" opens an embedded log file's block.
        if (report[i].rfind("[[", 0) == 0 && report[i].ends_with(".log]]")) logBlock = true;
    }
    EXPECT_THAT(titles,
                ElementsAre("System Information", "HLVN DataPath Files (FileName, Version, Size, Date, MD5)",
                            "Processes (Name, Full Path, Account)", "Registry Export",
                            "Local File List (FileName, Version, Size, Date, MD5)"));
    EXPECT_TRUE(logBlock) << "the audit's log is in the data folder";
    pugi::xml_document document;
    // The System Information body must parse as a single XML document, and the failure message
    // shows its first 400 characters.
    EXPECT_TRUE(document.load_string(hardware.c_str())) << hardware.substr(0, 400);
    EXPECT_STREQ(document.document_element().name(), "hardware");

    // Nothing is left: no work folder, no write-test value.
    EXPECT_THAT(leftInTemp(), ElementsAre());
    TVettRegEdit user;
    user.SetKey(TQRClientSettings().RegistryKey);
    // DiagTest is the value the registry write test creates; it must be gone after the run.
    EXPECT_FALSE(user.ValueExists("DiagTest"));
    EXPECT_THAT(errors_, ElementsAre());
}

TEST_F(SysnoteRunTest, TheUsersStoredDetailsAreSentAsTheWindowSendsThem) {
    TQRClientSettings settings;
    settings.Load(false);
    // As the window's Close saves them, here in another order.
    std::ofstream(settings.DataPath + "qDRep.ini")
        << "Report Date=1/1/99\nPhone=555 0100\nEmail=ann@example.org\nName=Ann Lee\nCompany=Harbour "
           "Clinic\n";
    SoapStandInPeer service("ok");
    ASSERT_EQ(run(service.address(), "-S"), 0);
    const Lines report = SplitLines(service.recorded(2, "Report"));
    ASSERT_GT(report.size(), 10u);
    // The report date is the run's own, not the stored one.
    EXPECT_NE(report[0], "Report Date=1/1/99");
    // Indexes 5 to 9 follow the five fixed header lines: the stored fields in the order Name,
    // Company, Email, Phone, then the empty line before the results.
    EXPECT_THAT(
        Lines(report.begin() + 5, report.begin() + 10),
        ElementsAre("Name=Ann Lee", "Company=Harbour Clinic", "Email=ann@example.org", "Phone=555 0100", ""));
}

TEST_F(SysnoteRunTest, TheSwitchIsTakenWithASlashInAnyCase) {
    SoapStandInPeer service("ok");
    // A slash with a lower-case letter selects the same silent run as "-S".
    EXPECT_EQ(run(service.address(), "/s"), 0);
    EXPECT_EQ(service.requestCount(), 2);
}

TEST_F(SysnoteRunTest, AFailedSendEndsNonZeroAndSaysWhy) {
    const struct {
        const char* mode;
        int requests;
        const char* why;
    } cases[] = {
        {"wrong-echo", 1, "Failed to connect to server"},
        {"fault", 1, "The stand-in service refuses this request"},
        {"500", 1, "Failed to connect to server"},
        // The echo's own time-out ends it.
        {"hang", 1, "Failed to connect to server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // errors_ accumulates across runs, so it is cleared for each case so that front() is this
        // case's first line.
        errors_.clear();
        SoapStandInPeer service(c.mode);
        // The 40 s limit leaves room for the hang mode, which must end through Sysnote's own echo
        // time-out.
        const auto code = run(service.address(), "-s", 40s);
        ASSERT_TRUE(code.has_value()) << "Sysnote did not end";
        EXPECT_EQ(*code, 1);
        // Each failing mode stops after the echo request, so the report is never sent.
        EXPECT_EQ(service.requestCount(), c.requests);
        ASSERT_FALSE(errors_.empty());
        EXPECT_THAT(errors_.front(), HasSubstr(c.why));
        // The work folder is removed even when the send fails.
        EXPECT_THAT(leftInTemp(), ElementsAre());
    }
}

TEST_F(SysnoteRunTest, NoServiceThereEndsNonZero) {
    // A port nobody listens on: the connection is refused at once.
    const auto code = run("http://127.0.0.1:1/QService/Qservice.asmx", "-S");
    EXPECT_EQ(code, 1);
    ASSERT_FALSE(errors_.empty());
    EXPECT_THAT(errors_.front(), HasSubstr("Failed to connect to server"));
}

TEST_F(SysnoteRunTest, AskedToEndTheWindowClosesAndTheWorkFolderGoes) {
    // SetUp unset the platform, so this test names the offscreen one to let the window open
    // without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PeerProcess sysnote(kSysnote, {}, PeerOptions{PeerOutput::None, true});
    // The work folder's appearance shows the program has started and set up before the signal is
    // sent.
    ASSERT_TRUE(testing::WaitUntil([] { return !leftInTemp().empty(); }, 20s));
    sysnote.signal(SIGTERM);
    // SIGTERM is handled as a request to close: the exit code is 0, not the 128 + 15 that wait
    // reports for a death by signal.
    EXPECT_EQ(sysnote.wait(30s), 0);
    EXPECT_THAT(leftInTemp(), ElementsAre());
}

TEST_F(SysnoteRunTest, WithoutTheSwitchAndWithoutADisplayItSaysSo) {
    // Without a switch it tries to open a window; with no display variables and no platform named,
    // that fails and it ends with 1.
    PeerProcess sysnote(kSysnote, {}, PeerOptions{PeerOutput::StandardError, false});
    EXPECT_EQ(sysnote.wait(20s), 1);
    const auto line = sysnote.readLine(1s);
    ASSERT_TRUE(line);
    EXPECT_THAT(*line, HasSubstr("Sysnote: cannot open a window"));
}

}  // namespace
}  // namespace tw
