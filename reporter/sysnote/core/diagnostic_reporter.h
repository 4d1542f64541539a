#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The diagnostic report of one installation: a hardware audit, the suite's files
// with sizes, dates and MD5 digests, its log and XML files, the running processes,
// an export of its registry keys with a write test and a ping of its server. Each
// step adds Name=Successful or Name=Failed to the results and its text to the
// sections; the main form joins both behind its header. The steps run on one
// worker thread; only Abort may be called from another.
namespace tw {

namespace hardware {
class HardwareSources;
}

// What a hardware audit gives the report: whether it saved its document, and the
// areas that could not be read or written in full, which the document lacks.
struct HardwareAuditResult {
    bool saved = false;
    std::vector<std::string> failedAreas;
};

// Writes the hardware document to File.
using HardwareAuditFunction = std::function<HardwareAuditResult(const std::string& file)>;

// The audit of the computer that Sources read.
HardwareAuditResult AuditHardware(const std::string& file,
                                  std::unique_ptr<hardware::HardwareSources> sources);
// The real audit of this computer.
HardwareAuditResult RunHardwareAudit(const std::string& file);

class TOrvDiagnosticReporter {
  public:
    // Where the report looks. Empty fields take the suite's own: the program
    // folder, the settings' data folder and server.
    struct Setup {
        std::string localPath;  // listed by ReportFiles (the main form gives the program folder)
        std::string appPath;
        HardwareAuditFunction hardwareAudit = RunHardwareAudit;
    };

    // Makes the work folder, private to this user, under a new name in the
    // temporary folder; nothing, with the reason in Error, when it cannot be made.
    static std::unique_ptr<TOrvDiagnosticReporter> Create(Setup setup, std::string* error);
    // Removes the work folder unless RemoveWorkFolder already did.
    ~TOrvDiagnosticReporter();
    TOrvDiagnosticReporter(const TOrvDiagnosticReporter&) = delete;
    TOrvDiagnosticReporter& operator=(const TOrvDiagnosticReporter&) = delete;

    // One-way: every later step that looks at it stops.
    void Abort() { aborted_ = true; }
    bool Aborted() const { return aborted_; }

    const std::string& AppPath() const { return appPath_; }
    bool IsServer() const { return isServer_; }
    const std::string& DataPath() const { return dataPath_; }
    const std::string& LocalPath() const { return localPath_; }
    const std::string& ServerIP() const { return serverIP_; }
    const std::string& ServerPath() const { return serverPath_; }
    const std::string& WorkPath() const { return workPath_; }

    // Name=Value lines, the first one empty.
    const std::vector<std::string>& Results() const { return results_; }
    // The sections and file texts, the first line empty.
    const std::vector<std::string>& Sections() const { return sections_; }

    // The steps, in the order the main form runs them (ReportServerFiles only on a server).
    void ReportHardware();
    void ReportServerFiles();
    void PingServer();
    void ReportDataFiles();
    void ReportProcesses();
    void RegistryTests();
    void ReportFiles();
    // The file texts: every matching file below a folder, read whole.
    void GetHLVNClientLogs();
    void GetHLVNClientXMLs();
    void GetHLVNServerLogs();
    void GetHLVNServerConfig();
    void GetHLVNServerXMLs();

    // Empties and removes the work folder; false, with the reason in Error, when
    // something of it is left.
    bool RemoveWorkFolder(std::string* error);

    // Appends a file list line for every regular file matching Mask in Folder (and
    // with Recurse its subfolders). False when the folder could not be read or the
    // listing was aborted; the lines added so far stay.
    bool ListFiles(std::vector<std::string>& list, const std::string& folder, bool recurse,
                   const std::string& mask) const;
    // Appends the text of every file matching Mask (a folder and a name pattern) in
    // its folder and subfolders; false when the folder could not be read or an abort
    // stopped it.
    bool AppendFiles(const std::string& mask);

  private:
    explicit TOrvDiagnosticReporter(Setup setup);

    void AddSection(const std::string& title, const std::vector<std::string>& lines);
    void AddFileText(const std::string& path, const std::vector<std::string>& lines);
    void SetResult(const std::string& name, bool ok);
    void SetValue(const std::string& name, const std::string& value);
    void listSection(const std::string& result, const std::string& folder, const std::string& title);
    void fileTextStep(const std::string& result, const std::string& folder, const std::string& mask);

    std::string appPath_;
    bool isServer_ = false;
    std::vector<std::string> results_{""};
    std::vector<std::string> sections_{""};
    std::string dataPath_;
    std::string localPath_;
    std::string serverIP_;
    std::string serverPath_;
    std::string workPath_;
    HardwareAuditFunction hardwareAudit_;
    bool workFolderRemoved_ = false;
    std::atomic<bool> aborted_ = false;
};

// The line a file list gives a file: path, version, size in bytes, last-write
// time (local short date and long time, the time left out at exact midnight) and
// MD5 digest, joined by commas. A field that cannot be read is empty.
std::string FileListLine(const std::string& path);

}  // namespace tw
