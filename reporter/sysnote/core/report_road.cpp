#include "reporter/sysnote/core/report_road.h"

#include <sys/stat.h>

#include "lib/client_settings.h"
#include "lib/date_text.h"
#include "lib/file_text.h"
#include "lib/files.h"
#include "lib/registered_organization.h"
#include "lib/strings.h"
#include "lib/system.h"
#include "reporter/core/web_service.h"
#include "reporter/sysnote/core/sysnote_texts.h"

namespace tw {
namespace {

// qDRep.ini holds a few lines; anything larger is not the file it should be.
constexpr std::uintmax_t kMaxUserDetails = 64 * 1024;

// The part of a failure text after its "TFrmMain.Method: " prefix.
std::string_view withoutPrefix(std::string_view error) {
    const size_t colon = error.find(": ");
    return colon == std::string_view::npos || error.substr(0, colon).find(' ') != std::string_view::npos
               ? error
               : error.substr(colon + 2);
}

}  // namespace

std::string SendOutcome::Status() const {
    if (sent) return std::string(sysnote::kStatusSent);
    // The detail in brackets is for the tooltip and the log; the status line stays short.
    const std::string_view reason = withoutPrefix(error);
    return std::string(sysnote::kStatusNotSent) + std::string(reason.substr(0, reason.find(" (")));
}

TReportRoad::TReportRoad(ReportRoadSetup setup, QObject* parent)
    : QObject(parent), setup_(std::move(setup)) {}

TReportRoad::~TReportRoad() {
    Finish(nullptr);
}

bool TReportRoad::Prepare(std::string* error) {
    {
        TQRClientSettings settings;
        settings.Load(false);
        dataFolder_ = settings.DataPath;
        standalone_ = settings.PersonalEdition;
    }
    programFolder_ = setup_.programFolder.empty() ? GetAppPath() : AddTrailingBackslash(setup_.programFolder);
    userDetailsFile_ = dataFolder_ + std::string(sysnote::kUserDetailsFile);
    std::string why;
    reporter_ = TOrvDiagnosticReporter::Create({programFolder_, programFolder_, setup_.hardwareAudit}, &why);
    if (!reporter_) {
        if (error) *error = std::string(sysnote::kReporterNotCreated) + " (" + why + ")";
        return false;
    }
    const TDateTime now = Now();
    header_.Add("Report Date", FormatDateTime("ddddd", now));
    header_.Add("Report Time", FormatDateTime("tt", now));
    header_.Add("Report User", Trim(GetLocalUserName()));
    header_.Add("Edition", standalone_ ? "Personal" : "Perfessional");
    header_.Add("Registered Organization", GetRegisteredOrganization(""));
    // The window shows these in its edits; a silent run sends them as they are.
    THeaderList stored;
    if (const auto text = ReadFileText(userDetailsFile_, kMaxUserDetails)) stored.LoadFromText(*text);
    for (const std::string_view name : sysnote::kUserDetails)
        header_.SetValue(name, stored.Value(name));
    log_.SetupLogFile(false);
    return true;
}

void TReportRoad::StartBuild() {
    if (!reporter_ || worker_) return;
    building_ = true;
    // Started once it is stored: the build asks it whether to stop.
    worker_ = std::make_unique<TVettStayAliveThread>(kBuildPhase, false, [this](int) { BuildReport(); });
    worker_->Start();
}

bool TReportRoad::SaveUserDetails(std::string* error) const {
    return WriteFileText(userDetailsFile_, JoinLines(header_.Lines()), 0600, error);
}

std::vector<std::string> TReportRoad::ReportLines(const std::string& notes) const {
    if (!reporter_) return ComposeDiagnosticReport(header_.Lines(), notes, {}, {});
    return ComposeDiagnosticReport(header_.Lines(), notes, reporter_->Results(), reporter_->Sections());
}

bool TReportRoad::QueueSend(const std::string& notes) {
    if (sending_ || !worker_ || stopping_) return false;
    sending_ = true;
    // The worker reads this copy, never the header the edits go on changing.
    const std::vector<std::string> header = header_.Lines();
    if (!worker_->Queue(kSendPhase, [this, header, notes](int) { SendReport(header, notes); })) {
        sending_ = false;
        return false;
    }
    return true;
}

void TReportRoad::AbortBuild() {
    // The builder's own flag stops the build, also one whose worker has not reached
    // its first step yet.
    if (!building_ || !reporter_) return;
    reporter_->Abort();
    aborted_ = true;
}

SendOutcome TReportRoad::LastSend() const {
    std::lock_guard lock(sendLock_);
    return lastSend_;
}

bool TReportRoad::Finish(std::string* error) {
    stopping_ = true;
    if (worker_) worker_->Stop();
    worker_.reset();
    return !reporter_ || reporter_->RemoveWorkFolder(error);
}

void TReportRoad::BuildReport() {
    postPhase(kBuildPhase, true);
    TOrvDiagnosticReporter& reporter = *reporter_;
    const auto go = [&] { return !reporter.Aborted() && !worker_->Terminated(); };
    const std::vector<void (TOrvDiagnosticReporter::*)()> steps = {
        &TOrvDiagnosticReporter::ReportHardware,  &TOrvDiagnosticReporter::ReportServerFiles,
        &TOrvDiagnosticReporter::PingServer,      &TOrvDiagnosticReporter::ReportDataFiles,
        &TOrvDiagnosticReporter::ReportProcesses, &TOrvDiagnosticReporter::RegistryTests,
        &TOrvDiagnosticReporter::ReportFiles,
    };
    try {
        for (const auto step : steps) {
            if (!go()) break;
            if (step == &TOrvDiagnosticReporter::ReportServerFiles && !reporter.IsServer()) continue;
            (reporter.*step)();
        }
    } catch (...) {
        // A step that fails beyond its own result (out of memory) ends the build;
        // what was gathered stays.
    }
    // Posted on every path: the form and the silent run wait for it.
    postPhase(kBuildPhase, false);
}

void TReportRoad::SendReport(const std::vector<std::string>& header, const std::string& notes) {
    postPhase(kSendPhase, true);
    SendOutcome outcome;
    try {
        outcome = send(header, notes);
    } catch (const std::exception& problem) {
        outcome.error = std::string(sysnote::kReportFailed) + " (" + problem.what() + ")";
    } catch (...) {
        outcome.error = std::string(sysnote::kReportFailed);
    }
    {
        std::lock_guard lock(sendLock_);
        lastSend_ = outcome;
    }
    // Posted on every path: the form and the silent run wait for it.
    postPhase(kSendPhase, false);
}

SendOutcome TReportRoad::send(const std::vector<std::string>& header, const std::string& notes) {
    SendOutcome outcome;
    const std::string text =
        JoinLines(ComposeDiagnosticReport(header, notes, reporter_->Results(), reporter_->Sections()));
    const std::string address =
        setup_.serviceAddress.empty() ? SupportServiceAddress() : setup_.serviceAddress;
    const auto echoProxy = GetOrvWebServiceSoap(false, address, setup_.echoTimeouts);
    const auto reportProxy = GetOrvWebServiceSoap(false, address, setup_.reportTimeouts);
    if (!echoProxy || !reportProxy) {
        outcome.error =
            std::string(sysnote::kProxyNotCreated) + " (" + address + " is not an http or https address)";
        return outcome;
    }
    const SoapCall echo = echoProxy->TestConnection(sysnote::kEcho);
    if (!echo.ok) {
        outcome.error = std::string(sysnote::kConnectFailed) + " (" + echo.error + ")";
        return outcome;
    }
    if (echo.result != sysnote::kEcho) {
        outcome.error = std::string(sysnote::kConnectFailed) + " (its connection test came back changed)";
        return outcome;
    }
    const SoapCall report = reportProxy->ReportDiagnostics(sysnote::kReportWsid, text);
    if (!report.ok) {
        outcome.error = std::string(sysnote::kReportFailed) + " (" + report.error + ")";
        return outcome;
    }
    outcome.sent = true;
    return outcome;
}

void TReportRoad::postPhase(int phase, bool begins) {
    // A call queued to an object that is gone meanwhile is dropped by Qt.
    QMetaObject::invokeMethod(
        this, [this, phase, begins] { WMReportPhase(phase, begins); }, Qt::QueuedConnection);
}

void TReportRoad::WMReportPhase(int phase, bool begins) {
    if (phase == kBuildPhase) {
        building_ = begins;
        emit phaseChanged(phase, begins);
        if (!begins && setup_.silent && (aborted_ || stopping_ || !QueueSend({})))
            endSilentSend({false, "The report was not built to the end"});
        return;
    }
    if (!begins) {
        sending_ = false;
        logFailedSend(LastSend());
    }
    emit phaseChanged(phase, begins);
    if (!begins && setup_.silent) sentEvent_.Set();
}

void TReportRoad::endSilentSend(SendOutcome outcome) {
    logFailedSend(outcome);
    {
        std::lock_guard lock(sendLock_);
        lastSend_ = std::move(outcome);
    }
    sentEvent_.Set();
}

void TReportRoad::logFailedSend(const SendOutcome& outcome) {
    if (!outcome.sent) log_.Log(outcome.error, dlBasic, ecError);
}

}  // namespace tw
