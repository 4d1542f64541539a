// Sysnote's main form on the offscreen platform, its road against the stand-in.
#include "reporter/forms/frm_main.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "lib/file_text.h"
#include "lib/files.h"
#include "reporter/core/tests/soap_standin_peer.h"
#include "reporter/forms/busy_indicator.h"
#include "reporter/forms/frm_preview.h"
#include "reporter/sysnote/core/report_text.h"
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

// An audit that holds the build until the test lets it go.
class HeldAudit {
  public:
    // The returned audit blocks inside the build until release() is called, with no time limit,
    // then writes a minimal hardware document to the file it is given and reports success. The
    // lambda captures this, so the HeldAudit must outlive every form that runs it.
    HardwareAuditFunction function() {
        return [this](const std::string& file) {
            WaitWithMessages(&release_, kInfinite);
            std::ofstream(file) << "<hardware/>\n";
            return HardwareAuditResult{true, {}};
        };
    }
    // The event is manual-reset: once set it stays set, so releasing in buildAndWait and again in
    // TearDown does no harm, and every later audit passes straight through.
    void release() { release_.Set(); }

  private:
    // Starts unset, so each form's build waits at the hardware step until the test lets it go.
    TVettEvent release_{TVettEvent::ManualReset};
};

class FrmMainTest : public ::testing::Test {
  protected:
    // The default address is only for tests that never send. Echo timeouts of two seconds each
    // keep a failed send short enough for the wait below.
    ReportRoadSetup setup(const std::string& address = "http://127.0.0.1:1/") {
        ReportRoadSetup result;
        result.programFolder = GetTempFolder() + "program/";
        // The program folder is created under the temporary folder before the form is built, so
        // each form starts from a folder that exists.
        fs::create_directories(result.programFolder);
        result.serviceAddress = address;
        result.hardwareAudit = audit_.function();
        result.echoTimeouts = {std::chrono::milliseconds(2000), std::chrono::milliseconds(2000)};
        return result;
    }
    // Releases the audit for tests that never did, so a build that is still waiting is not left
    // blocked for good.
    void TearDown() override { audit_.release(); }

    // Looks a widget up by object name and records a failure naming it when it is missing; callers
    // still get the null pointer back.
    template <class T>
    static T* child(QWidget& form, const char* name) {
        T* found = form.findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    static QString status(QWidget& form) { return child<QLabel>(form, "lblStatus")->text(); }
    // Pumps Qt events on each poll, because the form's status and buttons change through the event
    // loop. The result is whatever WaitUntil returns.
    static bool waitFor(const std::function<bool()>& done) {
        return WaitUntil([&] {
            QApplication::processEvents();
            return done();
        });
    }
    // Lets the held audit finish, then waits for the status text that marks a finished build.
    bool buildAndWait(TFrmMain& form) {
        audit_.release();
        return waitFor([&] { return status(form) == "Report Ready"; });
    }

    HeldAudit audit_;
};

TEST_F(FrmMainTest, ThePhasesShowInTheStatusAndTheButtons) {
    SoapStandInPeer service("ok");
    TFrmMain form(setup(service.address()));
    ASSERT_TRUE(form.Created());
    form.show();
    auto* preview = child<QPushButton>(form, "btnPreview");
    auto* send = child<QPushButton>(form, "btnSend");
    auto* close = child<QPushButton>(form, "btnClose");
    auto* running = child<BusyIndicator>(form, "imgRunning");
    // Processes pending events so that the state the form takes when it is shown is applied before
    // it is checked.
    QApplication::processEvents();
    EXPECT_EQ(status(form), "Building Report");
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(close->text(), "&Cancel");
    EXPECT_TRUE(running->isVisible());
    EXPECT_TRUE(running->Active());

    ASSERT_TRUE(buildAndWait(form));
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_TRUE(send->isEnabled());
    EXPECT_EQ(close->text(), "&Close");
    EXPECT_FALSE(running->isVisible());
    EXPECT_FALSE(running->Active());
    // Building alone makes no request to the service; only the Send button sends.
    EXPECT_EQ(service.requestCount(), 0) << "a window run sends only when asked";

    send->click();
    EXPECT_EQ(status(form), "Sending Report");
    EXPECT_FALSE(send->isEnabled());
    EXPECT_FALSE(close->isEnabled());
    // A click on the disabled button queues nothing: the request count below stays at two.
    send->click();  // disabled: nothing more is queued
    ASSERT_TRUE(waitFor([&] { return status(form) != "Sending Report"; }));
    EXPECT_EQ(status(form), "Report Sent");
    EXPECT_TRUE(close->isEnabled());
    EXPECT_TRUE(send->isEnabled());
    EXPECT_FALSE(running->isVisible());
    // A send makes two requests, the connection test and then the report. The preview test reads
    // the report from the second one.
    EXPECT_EQ(service.requestCount(), 2);
}

TEST_F(FrmMainTest, AFailedSendNamesItsCauseAndSendsNoReport) {
    // The service answers the connection test with a changed echo, so the send stops after its
    // first request.
    SoapStandInPeer service("wrong-echo");
    TFrmMain form(setup(service.address()));
    ASSERT_TRUE(buildAndWait(form));
    child<QPushButton>(form, "btnSend")->click();
    ASSERT_TRUE(waitFor([&] { return status(form) != "Sending Report"; }));
    // The status line keeps only the start of the cause; the log line checked below carries all of
    // it.
    EXPECT_THAT(status(form).toStdString(), StartsWith("Report Not Sent: Failed to connect to server"));
    EXPECT_EQ(service.requestCount(), 1);
    // The log has the whole cause, which the status line shortens.
    TOrvLogger log;
    log.SetupLogFile(false);
    // The log line has a tab before the method name and ends with CR LF.
    EXPECT_THAT(ReadFileText(log.LogFileName).value_or(""),
                HasSubstr("\tTFrmMain.SendReport: Failed to connect to server (its connection test came "
                          "back changed)\r\n"));
    EXPECT_TRUE(child<QPushButton>(form, "btnSend")->isEnabled()) << "the user may try again";
}

TEST_F(FrmMainTest, TheFirstStartEmptiesTheEditsAndCloseWritesTheDetails) {
    std::string detailsFile;
    {
        TFrmMain form(setup());
        ASSERT_TRUE(form.Created());
        detailsFile = form.Road().UserDetailsFile();
        for (const char* name : {"txtName", "txtCompany", "txtEmail", "txtPhone"})
            EXPECT_EQ(child<QLineEdit>(form, name)->text(), "") << name;
        // On a first start the header has five lines, the same five keys that lead the saved
        // details below.
        EXPECT_EQ(form.Road().Header().Lines().size(), 5u);
        child<QLineEdit>(form, "txtName")->setText("Ann Lee");
        ASSERT_TRUE(buildAndWait(form));
        child<QPushButton>(form, "btnClose")->click();
        EXPECT_FALSE(form.isVisible());
    }
    std::ifstream saved(detailsFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(saved, line);)
        lines.push_back(line.substr(0, line.find('=')));
    // Name is the only edit given text. The empty Company, Email and Phone edits write no line.
    EXPECT_THAT(lines, ElementsAre("Report Date", "Report Time", "Report User", "Edition",
                                   "Registered Organization", "Name"));

    // A second form reads the saved details back into both the edit and the report header.
    TFrmMain next(setup());
    EXPECT_EQ(child<QLineEdit>(next, "txtName")->text(), "Ann Lee");
    EXPECT_EQ(next.Road().Header().Value("Name"), "Ann Lee");
}

TEST_F(FrmMainTest, ATitleBarCloseDuringTheBuildSavesNothing) {
    std::string detailsFile;
    {
        TFrmMain form(setup());
        form.show();
        detailsFile = form.Road().UserDetailsFile();
        child<QLineEdit>(form, "txtName")->setText("Ann Lee");
        // close() stands for the title bar. Unlike the Close button, it neither aborts the build
        // nor writes the details file.
        form.close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.Road().Aborted());
        audit_.release();
    }
    EXPECT_FALSE(fs::exists(detailsFile));
}

TEST_F(FrmMainTest, CloseDuringTheBuildAbortsItAfterItsStep) {
    TFrmMain form(setup());
    form.show();
    QApplication::processEvents();
    child<QPushButton>(form, "btnClose")->click();
    // The Close button aborts the build while the audit is still held; the abort takes effect only
    // once the running step returns.
    EXPECT_TRUE(form.Road().Aborted());
    audit_.release();
    ASSERT_TRUE(waitFor([&] { return !form.Road().Building(); }));
    const std::vector<std::string> lines = form.Road().ReportLines("");
    // The hardware step that was running finishes and is logged as successful, while the server
    // ping that would follow never runs.
    EXPECT_THAT(JoinLines(lines), HasSubstr("ReportHardware=Successful"));
    EXPECT_THAT(JoinLines(lines), Not(HasSubstr("PingServer=")));
}

TEST_F(FrmMainTest, ThePreviewShowsTheTextThatIsSent) {
    SoapStandInPeer service("ok");
    TFrmMain form(setup(service.address()));
    child<QLineEdit>(form, "txtEmail")->setText("ann@example.org");
    child<QPlainTextEdit>(form, "memNotes")->setPlainText("The break pop-up\nnever comes");
    ASSERT_TRUE(buildAndWait(form));
    TfrmPreview preview;
    // The preview is filled from the built report before the send, so the comparison below checks
    // that the preview matches the text that is sent.
    form.FillPreview(preview);
    child<QPushButton>(form, "btnSend")->click();
    ASSERT_TRUE(waitFor([&] { return status(form) == "Report Sent"; }));
    // The second recorded request's Report field must equal the preview lines joined.
    EXPECT_EQ(service.recorded(2, "Report"), JoinLines(preview.ReportLines()));
    EXPECT_THAT(service.recorded(2, "Report"),
                HasSubstr("\nEmail=ann@example.org\nNotes=The break pop-up\nnever comes\n\n"));
}

}  // namespace
}  // namespace tw
