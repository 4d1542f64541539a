#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reporter/hardware/audit_facts.h"
#include "reporter/hardware/hardware_document.h"
#include "reporter/hardware/hardware_sources.h"

// The hardware audit: TQRSystemInfo reads the computer (Refresh) and writes what
// it found into a new hardware document saved under the caller's file name
// (SaveToXML). Sysnote's report builder runs
//     TQRSystemInfo audit(kAllComponents);
//     audit.Refresh();
//     audit.SaveToXML(workPath + "diag-hardware.drd", &error);
// on its worker thread; the collector is used by that thread alone.
namespace tw::hardware {

// The optional areas, chosen by the bits of the component mask. Bits 0, 7 and 13
// choose nothing; the devices, monitor, media, power management, software and
// start-up bits choose areas that feed nothing into the document and are accepted
// and left alone. Processors, memory and the operating system are always read.
enum ComponentBit : uint32_t {
    kMachineComponent = 0x2,
    kDevicesComponent = 0x4,
    kDisplayComponent = 0x8,
    kMonitorComponent = 0x10,
    kNetworkComponent = 0x20,
    kMediaComponent = 0x40,
    kStorageComponent = 0x100,
    kUsbComponent = 0x200,
    kEnginesComponent = 0x400,
    kPowerComponent = 0x800,
    kDiskComponent = 0x1000,
    kPrintersComponent = 0x4000,
    kSoftwareComponent = 0x8000,
    kStartupComponent = 0x10000,
    kServicesComponent = 0x20000,
};
inline constexpr uint32_t kAllComponents = 0x3FFFF;

// Where the audit reports its progress, on the audit's thread. Unless the caller
// gives one, the audit keeps its own log (AuditLog, a TOrvLogger).
class AuditProgress {
  public:
    virtual ~AuditProgress() = default;
    virtual void RefreshStarted() {}
    // A step of SaveToXML: "Start Hardware Audit", "CPU", ..., "Save",
    // "Done Hardware Audit".
    virtual void LogStep(std::string_view message) = 0;
    // An area that could not be read or written in full; the audit goes on.
    virtual void LogProblem(std::string_view message) = 0;
};

class TQRSystemInfo {
  public:
    // Reads the running system. Progress goes to Progress when given (it must
    // outlive the audit), else to the audit's own log.
    explicit TQRSystemInfo(uint32_t mask, AuditProgress* progress = nullptr);
    TQRSystemInfo(uint32_t mask, std::unique_ptr<HardwareSources> sources, AuditProgress* progress = nullptr);
    ~TQRSystemInfo();
    TQRSystemInfo(const TQRSystemInfo&) = delete;
    TQRSystemInfo& operator=(const TQRSystemInfo&) = delete;

    bool HasComponent(ComponentBit bit) const { return (mask_ & bit) != 0; }

    // Reads every chosen area; one that fails is reported and left empty. May be
    // repeated.
    void Refresh();

    // Writes what the last Refresh found into a new document, section by section (a
    // section whose writing fails is reported and the next one written), and saves
    // it to FileName atomically. False, with the reason in Error, when the file
    // cannot be written; "Done Hardware Audit" is then not reported.
    bool SaveToXML(const std::string& fileName, std::string* error = nullptr);

    // The areas and sections reported as failed since the last Refresh, each once,
    // in the order they failed ("Memory", "Printers", ...): what the saved document
    // lacks.
    const std::vector<std::string>& FailedAreas() const { return failedAreas_; }

  private:
    HardwareDocument buildDocument();
    void step(std::string_view message) const;
    void problem(std::string_view area, std::string_view message);
    template <class Read>
    void guarded(std::string_view area, Read read);

    uint32_t mask_;
    std::unique_ptr<HardwareSources> sources_;
    std::unique_ptr<AuditProgress> ownLog_;
    AuditProgress* progress_;
    AuditFacts facts_;
    std::vector<std::string> failedAreas_;
};

}  // namespace tw::hardware
