#include "reporter/sysnote/core/diagnostic_reporter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <stdexcept>

#include "lib/client_settings.h"
#include "lib/date_text.h"
#include "lib/file_text.h"
#include "lib/files.h"
#include "lib/strings.h"
#include "platform/guid.h"
#include "reporter/core/file_copier.h"
#include "reporter/core/file_walk.h"
#include "reporter/core/icmp_ping.h"
#include "reporter/core/md5_file.h"
#include "reporter/core/registry_export.h"
#include "reporter/core/report_files.h"
#include "reporter/core/system_services.h"
#include "reporter/hardware/system_info.h"
#include "reporter/sysnote/core/process_list.h"
#include "reporter/sysnote/core/report_text.h"

namespace tw {
namespace {

const std::string kHyphens(71, '-');
// A log or settings file larger than this is not copied into the report.
constexpr std::uintmax_t kMaxFileText = 16 * 1024 * 1024;
constexpr std::string_view kRunKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr std::string_view kWriteTestValue = "DiagTest";

// The suite's settings key, as the export names keys: from the root, with a leading backslash.
std::string suiteKey() {
    return "\\" + TQRClientSettings().RegistryKey;
}

std::string fileDate(const struct stat& info) {
    tm local{};
    const time_t seconds = info.st_mtim.tv_sec;
    if (!localtime_r(&seconds, &local)) return {};
    const auto date = TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const auto time = TryEncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), 0);
    if (!date || !time) return {};
    // "c": the short date, and the long time unless it is exactly midnight.
    return FormatDateTime("c", ComposeDateTime(*date, *time));
}

// "Failed (Memory, Printers)": a document that lacks areas is kept in the report,
// but the step is no plain success.
std::string hardwareResult(const std::vector<std::string>& failedAreas) {
    std::string names;
    for (const std::string& area : failedAreas)
        names += (names.empty() ? "" : ", ") + area;
    return "Failed (" + names + ")";
}

}  // namespace

HardwareAuditResult AuditHardware(const std::string& file,
                                  std::unique_ptr<hardware::HardwareSources> sources) {
    hardware::TQRSystemInfo audit(hardware::kAllComponents, std::move(sources));
    audit.Refresh();
    // Why it could not save is in the audit's own log.
    const bool saved = audit.SaveToXML(file);
    return {saved, audit.FailedAreas()};
}

HardwareAuditResult RunHardwareAudit(const std::string& file) {
    return AuditHardware(file, std::make_unique<hardware::SystemSources>());
}

std::string FileListLine(const std::string& path) {
    struct stat info {};
    const bool known = stat(path.c_str(), &info) == 0;
    const auto digest = MD5File(path);
    return OneLine(path) + "," + GetFileVersionText(path) + "," +
           (known ? std::to_string(static_cast<int64_t>(info.st_size)) : std::string()) + "," +
           (known ? fileDate(info) : std::string()) + "," +
           (digest ? MD5DigestToHex(*digest) : std::string());
}

std::unique_ptr<TOrvDiagnosticReporter> TOrvDiagnosticReporter::Create(Setup setup, std::string* error) {
    std::unique_ptr<TOrvDiagnosticReporter> reporter(new TOrvDiagnosticReporter(std::move(setup)));
    // mkdir makes the folder or fails: a name someone made beforehand is never taken over.
    if (mkdir(reporter->workPath_.c_str(), 0700) != 0) {
        if (error)
            *error = "Cannot create the work folder " + reporter->workPath_ + ": " + std::strerror(errno);
        reporter->workFolderRemoved_ = true;
        return nullptr;
    }
    return reporter;
}

TOrvDiagnosticReporter::TOrvDiagnosticReporter(Setup setup) : hardwareAudit_(std::move(setup.hardwareAudit)) {
    TQRClientSettings settings;
    settings.Load(false);
    dataPath_ = settings.DataPath;
    serverIP_ = settings.Server;
    appPath_ = setup.appPath.empty() ? GetAppPath() : AddTrailingBackslash(setup.appPath);
    localPath_ = AddTrailingBackslash(setup.localPath.empty() ? appPath_ : setup.localPath);
    workPath_ = GetTempFolder() + platform::newGuid() + "/";
    isServer_ = ServiceExists("", "qManagerServer") || ServiceExists("", "qDataServer");
    serverPath_ = GetParentFolder(appPath_) + "Server/";
    SetValue("AppPath", appPath_);
    SetValue("IsServer", isServer_ ? "True" : "False");
    SetValue("ServerIP", serverIP_);
    SetValue("ServerPath", serverPath_);
    SetValue("LocalPath", localPath_);
    SetValue("WorkPath", workPath_);
}

TOrvDiagnosticReporter::~TOrvDiagnosticReporter() {
    RemoveWorkFolder(nullptr);
}

bool TOrvDiagnosticReporter::RemoveWorkFolder(std::string* error) {
    if (workFolderRemoved_ || workPath_ == appPath_) return true;
    if (!DirExists(workPath_) || DeleteTree(workPath_, true)) {
        workFolderRemoved_ = true;
        return true;
    }
    if (error) *error = "Could not delete " + workPath_;
    return false;
}

void TOrvDiagnosticReporter::AddSection(const std::string& title, const std::vector<std::string>& lines) {
    sections_.insert(sections_.end(), {"", kHyphens, title, kHyphens});
    sections_.insert(sections_.end(), lines.begin(), lines.end());
}

void TOrvDiagnosticReporter::AddFileText(const std::string& path, const std::vector<std::string>& lines) {
    sections_.insert(sections_.end(), {"", "[[" + OneLine(path) + "]]"});
    sections_.insert(sections_.end(), lines.begin(), lines.end());
}

void TOrvDiagnosticReporter::SetResult(const std::string& name, bool ok) {
    SetValue(name, ok ? "Successful" : "Failed");
}

void TOrvDiagnosticReporter::SetValue(const std::string& name, const std::string& value) {
    const std::string line = name + "=" + OneLine(value);
    for (std::string& existing : results_) {
        if (existing.size() > name.size() && existing.compare(0, name.size(), name) == 0 &&
            existing[name.size()] == '=') {
            existing = line;
            return;
        }
    }
    results_.push_back(line);
}

bool TOrvDiagnosticReporter::ListFiles(std::vector<std::string>& list, const std::string& folder,
                                       bool recurse, const std::string& mask) const {
    try {
        FileWalkVisitor visitor;
        visitor.onFile = [&](const std::string& path) {
            if (aborted_) return false;
            list.push_back(FileListLine(path));
            return true;
        };
        return WalkFiles(AddTrailingBackslash(folder), mask, recurse, visitor) && !aborted_;
    } catch (const std::bad_alloc&) {
        // "To many files": the listing ends with what it has.
        return false;
    }
}

bool TOrvDiagnosticReporter::AppendFiles(const std::string& mask) {
    TVettFileCopier enumerator;
    enumerator.OnError2 = [](const std::string&, const std::string&, uint8_t, std::string&,
                             TCopyErrorResponse& response) { response = erSkip; };
    enumerator.OnBeforeCopy = [this](const std::string& fileName, std::string&, bool& skip) {
        // The copier ends its walk on a failure inside this handler.
        if (aborted_) throw std::runtime_error("Process Aborted");
        skip = true;
        const auto text = ReadFileText(fileName, kMaxFileText);
        if (text) AddFileText(fileName, SplitLines(*text));
    };
    return enumerator.XCopy(mask, "", "", true, true);
}

void TOrvDiagnosticReporter::listSection(const std::string& result, const std::string& folder,
                                         const std::string& title) {
    std::vector<std::string> lines;
    const bool listed = ListFiles(lines, folder, true, "*.*");
    AddSection(title, lines);
    SetResult(result, listed);
}

void TOrvDiagnosticReporter::fileTextStep(const std::string& result, const std::string& folder,
                                          const std::string& mask) {
    SetResult(result, DirExists(folder) && AppendFiles(folder + mask));
}

void TOrvDiagnosticReporter::ReportHardware() {
    const std::string file = workPath_ + "diag-hardware.drd";
    const HardwareAuditResult audit = hardwareAudit_ ? hardwareAudit_(file) : HardwareAuditResult{};
    const auto text = audit.saved ? ReadFileText(file, kMaxFileText) : std::nullopt;
    if (text) AddSection("System Information", SplitLines(*text));
    if (text && !audit.failedAreas.empty()) {
        SetValue("ReportHardware", hardwareResult(audit.failedAreas));
    } else {
        SetResult("ReportHardware", text.has_value());
    }
}

void TOrvDiagnosticReporter::ReportServerFiles() {
    if (DirExists(serverPath_))
        listSection("ReportHLVNDataFiles", serverPath_,
                    "HLVN Server Files (FileName, Version, Size, Date, MD5)");
    else
        SetResult("ReportHLVNDataFiles", false);
    GetHLVNServerLogs();
    GetHLVNServerConfig();
    GetHLVNServerXMLs();
}

void TOrvDiagnosticReporter::PingServer() {
    SetResult("PingServer", WmiPing("", "", "", serverIP_) == 0);
}

void TOrvDiagnosticReporter::ReportDataFiles() {
    if (DirExists(dataPath_))
        listSection("ReportHLVNDataFiles", GetParentFolder(dataPath_),
                    "HLVN DataPath Files (FileName, Version, Size, Date, MD5)");
    else
        SetResult("ReportHLVNDataFiles", false);
    GetHLVNClientLogs();
    GetHLVNClientXMLs();
}

void TOrvDiagnosticReporter::ReportProcesses() {
    std::vector<std::string> lines;
    const bool listed = ListProcesses(lines, aborted_);
    AddSection("Processes (Name, Full Path, Account)", lines);
    SetResult("ReportProcesses", listed);
}

void TOrvDiagnosticReporter::RegistryTests() {
    std::vector<std::string> lines;
    const std::string key = suiteKey();
    const bool exported = ExportRegistryKey(hkLocalMachine, key, lines) &&
                          ExportRegistryKey(hkLocalMachine, kRunKey, lines) &&
                          ExportRegistryKey(hkCurrentUser, key, lines);
    AddSection("Registry Export", lines);
    SetResult("RegistryReadTest", exported);
    if (aborted_) return;
    TVettRegEdit registry;
    registry.RootKey = hkCurrentUser;
    registry.SetKey(key);
    // Both halves count: a key that takes the value but keeps it is not sound either.
    const bool written = registry.WriteValue(kWriteTestValue, std::string(kWriteTestValue));
    const bool deleted = registry.DeleteValue(kWriteTestValue);
    SetResult("RegistryWriteTest", written && deleted);
}

void TOrvDiagnosticReporter::ReportFiles() {
    listSection("ReportFiles", localPath_, "Local File List (FileName, Version, Size, Date, MD5)");
}

void TOrvDiagnosticReporter::GetHLVNClientLogs() {
    fileTextStep("GetHLVNClientLogs", dataPath_, "*.log");
}

void TOrvDiagnosticReporter::GetHLVNClientXMLs() {
    fileTextStep("GetHLVNClientXMLs", dataPath_, "*.xml");
}

void TOrvDiagnosticReporter::GetHLVNServerLogs() {
    fileTextStep("GetHLVNServerLogs", serverPath_, "*.log");
}

void TOrvDiagnosticReporter::GetHLVNServerConfig() {
    fileTextStep("GetHLVNServerConfig", serverPath_, "app.config");
}

void TOrvDiagnosticReporter::GetHLVNServerXMLs() {
    fileTextStep("GetHLVNServerXMLs", serverPath_, "*.xml");
}

}  // namespace tw
