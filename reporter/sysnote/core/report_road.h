#pragma once

#include <QObject>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "reporter/core/http_transport.h"
#include "reporter/core/orv_logger.h"
#include "reporter/core/stay_alive_thread.h"
#include "reporter/core/wait_with_messages.h"
#include "reporter/sysnote/core/diagnostic_reporter.h"
#include "reporter/sysnote/core/report_text.h"

// Sysnote's road without its window: the report builder and its worker, the
// header of the user's details, the build and send steps on the worker and the
// phases they post back. The main form observes it; the silent run drives it
// alone, needing no display. It lives on the thread that made it (the GUI thread)
// and every call but the worker's steps is made there.
namespace tw {

enum ReportPhase { kBuildPhase = 0, kSendPhase = 1 };

struct ReportRoadSetup {
    std::string programFolder;  // empty: the running program's
    // Builds and sends with no user: the send follows the build, then SentEvent is set.
    bool silent = false;
    std::string serviceAddress;  // empty: the suite's support service
    // The echo is small: a service that does not answer it soon is not there.
    HttpTimeouts echoTimeouts{std::chrono::seconds(10), std::chrono::seconds(10)};
    HttpTimeouts reportTimeouts{};
    HardwareAuditFunction hardwareAudit = RunHardwareAudit;
};

// How the last send went.
struct SendOutcome {
    bool sent = false;
    // "TFrmMain.SendReport: ..." when not sent.
    std::string error;
    // The status line the user sees: "Report Sent", or "Report Not Sent: " and the
    // reason without its class prefix and bracketed detail.
    std::string Status() const;
};

class TReportRoad : public QObject {
    Q_OBJECT

  public:
    explicit TReportRoad(ReportRoadSetup setup, QObject* parent = nullptr);
    // Stops the worker (after its current step) and removes the work folder.
    ~TReportRoad() override;

    // Reads the settings, makes the report builder and the header: its five fixed
    // lines, then the user's details stored in qDRep.ini. False, with the message to
    // show, when the builder cannot be made.
    bool Prepare(std::string* error);
    // Starts the build on the worker; called last, once the header holds the user's details.
    void StartBuild();

    const std::string& DataFolder() const { return dataFolder_; }
    bool Standalone() const { return standalone_; }
    const std::string& UserDetailsFile() const { return userDetailsFile_; }
    const THeaderList& Header() const { return header_; }
    void SetHeaderValue(std::string_view name, std::string_view value) { header_.SetValue(name, value); }
    // Replaces qDRep.ini by the header; false, with the reason, when it could not be written.
    bool SaveUserDetails(std::string* error) const;

    // The report as it stands, behind the header and the notes.
    std::vector<std::string> ReportLines(const std::string& notes) const;

    // Queues the send on the worker with a copy of the header and Notes taken now.
    // False while a send is under way.
    bool QueueSend(const std::string& notes);
    // Stops a running build after its current step; the send then never follows by itself.
    void AbortBuild();

    bool Building() const { return building_; }
    bool Sending() const { return sending_; }
    bool Aborted() const { return aborted_; }
    SendOutcome LastSend() const;
    // Set after a silent send has ended, whatever its outcome.
    TVettEvent& SentEvent() { return sentEvent_; }

    // Stops the worker and removes the work folder; false, with what is left, when
    // the folder could not be removed.
    bool Finish(std::string* error);

  signals:
    // A phase began or ended; the road's own state is already updated.
    void phaseChanged(int phase, bool begins);

  private:
    void BuildReport();
    void SendReport(const std::vector<std::string>& header, const std::string& notes);
    SendOutcome send(const std::vector<std::string>& header, const std::string& notes);
    void postPhase(int phase, bool begins);
    void WMReportPhase(int phase, bool begins);
    void endSilentSend(SendOutcome outcome);
    void logFailedSend(const SendOutcome& outcome);

    ReportRoadSetup setup_;
    std::string dataFolder_;
    bool standalone_ = false;
    std::string programFolder_;
    std::string userDetailsFile_;
    std::unique_ptr<TOrvDiagnosticReporter> reporter_;
    TVettEvent sentEvent_{TVettEvent::AutoReset};
    THeaderList header_;
    // Sysnote's log: a send that failed is written there with its whole cause.
    TOrvLogger log_;
    std::unique_ptr<TVettStayAliveThread> worker_;

    bool building_ = false;
    bool sending_ = false;
    bool aborted_ = false;
    bool stopping_ = false;
    mutable std::mutex sendLock_;  // guards the outcome, written on the worker
    SendOutcome lastSend_;
};

}  // namespace tw
