// The road from build to send in this process, against the service's stand-in.
#include "reporter/sysnote/core/report_road.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "lib/client_settings.h"
#include "lib/file_text.h"
#include "lib/files.h"
#include "reporter/core/tests/soap_standin_peer.h"
#include "reporter/sysnote/core/silent_run.h"
#include "reporter/sysnote/core/sysnote_texts.h"
#include "testsupport/wait_until.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::SoapStandInPeer;
using ::testing::StartsWith;
using testing::WaitUntil;
using namespace std::chrono_literals;

HardwareAuditResult quickAudit(const std::string& file) {
    // Writes one line and reports success, so the hardware step is quick.
    std::ofstream(file) << "<hardware/>\n";
    return {true, {}};
}

ReportRoadSetup setupFor(const std::string& address, bool silent) {
    ReportRoadSetup setup;
    setup.programFolder = GetTempFolder() + "program/";
    fs::create_directories(setup.programFolder);
    setup.silent = silent;
    setup.serviceAddress = address;
    setup.hardwareAudit = quickAudit;
    // Short echo and report timeouts let the hang case end well inside waitForSilentSend's
    // 20-second wait.
    setup.echoTimeouts = {std::chrono::milliseconds(2000), std::chrono::milliseconds(500)};
    setup.reportTimeouts = {std::chrono::milliseconds(2000), std::chrono::milliseconds(500)};
    return setup;
}

// Runs the event loop until the road's silent send has ended.
bool waitForSilentSend(TReportRoad& road) {
    // True only when SentEvent is set within 20 000 ms.
    return WaitWithMessages(&road.SentEvent(), 20000) == kWaitObject0;
}

TEST(ReportRoad, ASilentRunSendsTheEchoThenTheReportAndTellsTheOutcome) {
    const struct {
        const char* mode;
        bool sent;
        int requests;
        const char* error;
    } cases[] = {
        {"ok", true, 2, ""},
        {"wrong-echo", false, 1,
         "TFrmMain.SendReport: Failed to connect to server (its connection test came back"},
        {"fault", false, 1, "The stand-in service refuses this request"},
        {"500", false, 1, "TFrmMain.SendReport: Failed to connect to server"},
        {"non-xml", false, 1, "TFrmMain.SendReport: Failed to connect to server"},
        {"hang", false, 1, "TFrmMain.SendReport: Failed to connect to server"},
    };
    // The mode sets how the service answers: only ok reaches the second request, the report; every
    // other mode stops after the echo, so requests is 1 and sent is false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // A new service and a new road for each case, so request counts start at zero.
        SoapStandInPeer service(c.mode);
        TReportRoad road(setupFor(service.address(), true));
        std::vector<std::pair<int, bool>> phases;
        QObject::connect(&road, &TReportRoad::phaseChanged,
                         [&](int phase, bool begins) { phases.emplace_back(phase, begins); });
        ASSERT_TRUE(road.Prepare(nullptr));
        road.StartBuild();
        ASSERT_TRUE(waitForSilentSend(road));
        const SendOutcome outcome = road.LastSend();
        EXPECT_EQ(outcome.sent, c.sent);
        EXPECT_THAT(outcome.error, HasSubstr(c.error));
        // The build begins and ends (phase 0), then the send begins and ends (phase 1), in that
        // order whatever the outcome.
        EXPECT_THAT(phases, ElementsAre(std::pair{0, true}, std::pair{0, false}, std::pair{1, true},
                                        std::pair{1, false}));
        if (c.sent) {
            EXPECT_EQ(outcome.Status(), "Report Sent");
        } else {
            // Status shows the cause after the Not Sent prefix, without the TFrmMain method prefix
            // that the error carries.
            EXPECT_THAT(outcome.Status(), StartsWith("Report Not Sent: "));
            EXPECT_THAT(outcome.Status(), Not(HasSubstr("TFrmMain")));
        }
        // The service may count the request after the road has finished, so the test waits for the
        // count before comparing it.
        EXPECT_TRUE(WaitUntil([&] { return service.requestCount() == c.requests; }, 5s));
        EXPECT_EQ(service.requestCount(), c.requests);
        // In every mode, the first request carries kEcho as its Echo argument.
        EXPECT_THAT(service.recorded(1, "Echo"), "Testing Testing");
    }
}

TEST(ReportRoad, TheSentReportIsTheHeaderTheResultsAndTheSections) {
    SoapStandInPeer service("ok");
    TReportRoad road(setupFor(service.address(), true));
    ASSERT_TRUE(road.Prepare(nullptr));
    road.SetHeaderValue("Name", "Ann Lee");
    road.StartBuild();
    ASSERT_TRUE(waitForSilentSend(road));
    ASSERT_TRUE(road.LastSend().sent);
    // The second request carries kReportWsid and the exact report text.
    EXPECT_EQ(service.recorded(2, "wsid"), "9996");
    EXPECT_EQ(service.recorded(2, "Report"), JoinLines(road.ReportLines("")));
    EXPECT_THAT(service.recorded(2, "Report"), StartsWith("Report Date="));
    // Traced: Name is the last header line, the empty notes add no Notes line, and the results
    // open with their empty line before AppPath.
    EXPECT_THAT(service.recorded(2, "Report"), HasSubstr("\nName=Ann Lee\n\nAppPath="));
}

TEST(ReportRoad, AFailedSendIsLoggedWithItsWholeCauseInEitherRun) {
    for (const bool silent : {true, false}) {
        SCOPED_TRACE(silent ? "silent" : "window");
        SoapStandInPeer service("wrong-echo");
        TOrvLogger log;
        log.SetupLogFile(false);
        // Removing the log first leaves only this run's lines to search.
        std::filesystem::remove(log.LogFileName);
        TReportRoad road(setupFor(service.address(), silent));
        ASSERT_TRUE(road.Prepare(nullptr));
        road.StartBuild();
        // A silent run sends on its own; a window run waits for the build to end and then asks for
        // the send.
        if (silent) {
            ASSERT_TRUE(waitForSilentSend(road));
        } else {
            ASSERT_TRUE(WaitUntil([&] {
                QCoreApplication::processEvents();
                return !road.Building();
            }));
            ASSERT_TRUE(road.QueueSend(""));
            ASSERT_TRUE(WaitUntil([&] {
                QCoreApplication::processEvents();
                return !road.Sending();
            }));
        }
        const std::string cause = road.LastSend().error;
        EXPECT_THAT(cause, HasSubstr("(its connection test came back changed)"));
        const std::string text = ReadFileText(log.LogFileName).value_or("");
        // Once, as an error line.
        EXPECT_THAT(text, HasSubstr("\t3\t" + cause + "\r\n"));
        // The first and last finds agree only when the cause is written once.
        EXPECT_EQ(text.find(cause), text.rfind(cause));
    }
}

TEST(ReportRoad, AnAddressThatIsNotAWebAddressEndsTheSendWithItsCause) {
    // The ftp scheme makes the send fail when the client is made, before any request.
    TReportRoad road(setupFor("ftp://127.0.0.1/QService/Qservice.asmx", true));
    ASSERT_TRUE(road.Prepare(nullptr));
    road.StartBuild();
    ASSERT_TRUE(waitForSilentSend(road));
    EXPECT_FALSE(road.LastSend().sent);
    EXPECT_THAT(road.LastSend().error, StartsWith("TFrmMain.SendReport: OrvSoap creation failed"));
}

TEST(ReportRoad, AWindowRunSendsOnlyWhenAskedAndOneSendAtATime) {
    SoapStandInPeer service("ok");
    TReportRoad road(setupFor(service.address(), false));
    ASSERT_TRUE(road.Prepare(nullptr));
    // Returns false before StartBuild, because there is no worker yet.
    EXPECT_FALSE(road.QueueSend("notes")) << "no worker before the build";
    road.StartBuild();
    ASSERT_TRUE(WaitUntil([&] {
        QCoreApplication::processEvents();
        return !road.Building();
    }));
    QCoreApplication::processEvents();
    // A window run does not send when the build ends.
    EXPECT_EQ(service.requestCount(), 0);
    ASSERT_TRUE(road.QueueSend("It hangs\nat noon"));
    // A second QueueSend is refused while the first send runs.
    EXPECT_FALSE(road.QueueSend("again")) << "a second send while the first runs";
    ASSERT_TRUE(WaitUntil([&] {
        QCoreApplication::processEvents();
        return !road.Sending();
    }));
    EXPECT_TRUE(road.LastSend().sent);
    EXPECT_EQ(service.requestCount(), 2);
    // The notes' second line follows as a line of its own, then comes the results' empty line.
    EXPECT_THAT(service.recorded(2, "Report"), HasSubstr("\nNotes=It hangs\nat noon\n\nAppPath="));
    // The worker is still there for another send.
    ASSERT_TRUE(road.QueueSend(""));
    ASSERT_TRUE(WaitUntil([&] {
        QCoreApplication::processEvents();
        return !road.Sending();
    }));
    // Each send makes two requests, the echo and the report, so the second send brings the count
    // to four.
    EXPECT_EQ(service.requestCount(), 4);
}

TEST(ReportRoad, CloseSavesTheHeaderAndTheNextStartReadsTheFourDetails) {
    {
        TReportRoad road(setupFor("http://127.0.0.1:9/", false));
        ASSERT_TRUE(road.Prepare(nullptr));
        road.SetHeaderValue("Name", "Ann Lee");
        road.SetHeaderValue("Phone", "555 0100");
        // Saving writes the whole header: the five fixed lines, then Name and Phone; the details
        // never set have no line.
        ASSERT_TRUE(road.SaveUserDetails(nullptr));
        std::ifstream saved(road.UserDetailsFile());
        std::vector<std::string> lines;
        for (std::string line; std::getline(saved, line);)
            lines.push_back(line.substr(0, line.find('=') + 1));
        EXPECT_THAT(lines, ElementsAre("Report Date=", "Report Time=", "Report User=", "Edition=",
                                       "Registered Organization=", "Name=", "Phone="));
        // Only the owner may read and write the saved file.
        EXPECT_EQ(fs::status(road.UserDetailsFile()).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    TReportRoad next(setupFor("http://127.0.0.1:9/", false));
    ASSERT_TRUE(next.Prepare(nullptr));
    const std::vector<std::string> header = next.Header().Lines();
    // Prepare keeps its own five fixed lines and takes only Name and Phone from the file.
    ASSERT_EQ(header.size(), 7u);
    EXPECT_EQ(header[5], "Name=Ann Lee");
    EXPECT_EQ(header[6], "Phone=555 0100");
}

TEST(ReportRoad, TheStoredDetailsJoinTheHeaderInTheWindowsOrderAndNothingElseOfTheFileDoes) {
    const struct {
        const char* file;
        std::vector<std::string> details;
    } cases[] = {
        // Written by hand, in another order, with the fixed lines of an older run.
        {"Phone=555 0100\nReport Date=1/1/99\nEmail=ann@example.org\nCompany=Harbour\nName=Ann Lee\n",
         {"Name=Ann Lee", "Company=Harbour", "Email=ann@example.org", "Phone=555 0100"}},
        {"name=Ann Lee\nCompany=\nNotes=kept out\nno equals sign\n", {"Name=Ann Lee"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TQRClientSettings settings;
        settings.Load(false);
        // Writes the case's text as qDRep.ini in the data folder before the road reads it.
        std::ofstream(settings.DataPath + "qDRep.ini") << c.file;
        TReportRoad road(setupFor("http://127.0.0.1:9/", true));
        ASSERT_TRUE(road.Prepare(nullptr));
        std::vector<std::string> header = road.Header().Lines();
        ASSERT_GE(header.size(), 5u);
        // The date is the run's own, never the one in the file.
        EXPECT_EQ(header[0].substr(0, 12), "Report Date=");
        EXPECT_NE(header[0], "Report Date=1/1/99");
        header.erase(header.begin(), header.begin() + 5);
        // After the five fixed lines only the details remain, in kUserDetails order: a lowercase
        // name still maps to Name, an empty Company adds no line, and Notes and the line without =
        // are left out.
        EXPECT_EQ(header, c.details);
    }
}

TEST(ReportRoad, TheEditionFollowsTheInstallation) {
    TReportRoad road(setupFor("http://127.0.0.1:9/", false));
    ASSERT_TRUE(road.Prepare(nullptr));
    // The expected edition depends on Standalone.
    EXPECT_EQ(road.Header().Value("Edition"), road.Standalone() ? "Personal" : "Perfessional");
}

TEST(ReportRoad, AnAbortedBuildStopsAfterItsStepAndIsNeverSent) {
    SoapStandInPeer service("ok");
    TVettEvent auditMayEnd(TVettEvent::ManualReset);
    TVettEvent auditRuns(TVettEvent::ManualReset);
    ReportRoadSetup setup = setupFor(service.address(), true);
    // The audit signals that it runs, then blocks until the test lets it end, so AbortBuild lands
    // in the middle of the step.
    setup.hardwareAudit = [&](const std::string& file) {
        auditRuns.Set();
        WaitWithMessages(&auditMayEnd, kInfinite);
        return quickAudit(file);
    };
    TReportRoad road(setup);
    ASSERT_TRUE(road.Prepare(nullptr));
    road.StartBuild();
    ASSERT_EQ(WaitWithMessages(&auditRuns, 20000), kWaitObject0);
    // Aborts while the first step runs; that step still finishes and records its result.
    road.AbortBuild();
    auditMayEnd.Set();
    ASSERT_TRUE(waitForSilentSend(road));
    EXPECT_TRUE(road.Aborted());
    EXPECT_FALSE(road.LastSend().sent);
    EXPECT_EQ(service.requestCount(), 0);
    const std::vector<std::string> lines = road.ReportLines("");
    // The hardware step's result is kept exactly once, and no later step, such as PingServer, ran.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("ReportHardware=", 0) == 0; }),
              1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("PingServer=", 0) == 0; }),
              0);
}

TEST(ReportRoad, AnAbortBeforeTheWorkerBeginsStopsTheBuildBeforeItsFirstStep) {
    SoapStandInPeer service("ok");
    std::atomic<bool> audited = false;
    ReportRoadSetup setup = setupFor(service.address(), true);
    setup.hardwareAudit = [&](const std::string& file) {
        audited = true;
        return quickAudit(file);
    };
    TReportRoad road(setup);
    ASSERT_TRUE(road.Prepare(nullptr));
    road.StartBuild();
    // Aborts right after StartBuild, before the worker reaches its first step, so the audit is
    // never called.
    road.AbortBuild();
    ASSERT_TRUE(waitForSilentSend(road));
    EXPECT_TRUE(road.Aborted());
    // The audit never ran, and nothing was sent.
    EXPECT_FALSE(audited);
    EXPECT_FALSE(road.LastSend().sent);
    EXPECT_EQ(service.requestCount(), 0);
}

TEST(ReportRoad, AStepThatThrowsEndsTheBuildAndTheSilentRunStillEnds) {
    SoapStandInPeer service("ok");
    ReportRoadSetup setup = setupFor(service.address(), true);
    // The audit throws on every call.
    setup.hardwareAudit = [](const std::string&) -> HardwareAuditResult { throw std::bad_alloc(); };
    TReportRoad road(setup);
    ASSERT_TRUE(road.Prepare(nullptr));
    road.StartBuild();
    ASSERT_TRUE(waitForSilentSend(road));
    // What was gathered goes out: here only the values, as the first step failed.
    EXPECT_TRUE(road.LastSend().sent);
    EXPECT_THAT(service.recorded(2, "Report"), HasSubstr("WorkPath="));
    // ReportHardware recorded no result, because its step ended with the exception.
    EXPECT_THAT(service.recorded(2, "Report"), Not(HasSubstr("ReportHardware=")));
}

TEST(SilentRun, TheSwitchIsFoundWithEitherMarkInAnyCase) {
    const struct {
        std::vector<std::string> arguments;
        bool found;
    } cases[] = {
        {{"-S"}, true},   {{"/s"}, true},   {{"x", "-s"}, true}, {{"S"}, false},
        {{"-SS"}, false}, {{"--S"}, false}, {{}, false},         {{"/"}, false},
    };
    // -SS and --S fail because the whole rest after the single mark must equal S; S has no mark,
    // and / is too short.
    for (const auto& c : cases)
        EXPECT_EQ(FindCmdLineSwitch(c.arguments, "S"), c.found) << ::testing::PrintToString(c.arguments);
}

}  // namespace
}  // namespace tw
