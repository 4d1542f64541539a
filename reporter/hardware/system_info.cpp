/*
 * Runs the hardware audit: Refresh reads each area chosen by the component mask into one
 * AuditFacts, and SaveToXML writes those facts into a new document section by section, then saves
 * it. Each area and each section runs under its own guard, so a failure is logged through the
 * progress sink, its name recorded once in failedAreas_, and the audit moves on. SaveToXML writes
 * whatever facts the last Refresh left.
 */
#include "reporter/hardware/system_info.h"

#include <algorithm>
#include <exception>

#include "reporter/hardware/audit_log.h"
#include "reporter/hardware/audit_writer.h"
#include "reporter/hardware/device_facts.h"
#include "reporter/hardware/drive_facts.h"
#include "reporter/hardware/machine_facts.h"
#include "reporter/hardware/network_facts.h"
#include "reporter/hardware/os_facts.h"
#include "reporter/hardware/service_facts.h"
#include "reporter/hardware/storage_facts.h"
#include "reporter/hardware/usb_facts.h"

namespace tw::hardware {

TQRSystemInfo::TQRSystemInfo(uint32_t mask, AuditProgress* progress)
    : TQRSystemInfo(mask, std::make_unique<SystemSources>(), progress) {}

// ownLog_ is declared before progress_, so it already exists when progress_ takes its address; a
// caller's sink is borrowed, not owned.
TQRSystemInfo::TQRSystemInfo(uint32_t mask, std::unique_ptr<HardwareSources> sources, AuditProgress* progress)
    : mask_(mask),
      sources_(std::move(sources)),
      ownLog_(progress == nullptr ? std::make_unique<AuditLog>() : nullptr),
      progress_(progress == nullptr ? ownLog_.get() : progress) {}

TQRSystemInfo::~TQRSystemInfo() = default;

void TQRSystemInfo::step(std::string_view message) const {
    progress_->LogStep(message);
}

// Every message is logged as "area: message", but the area enters failedAreas_ only once, so three
// Memory problems give one entry.
void TQRSystemInfo::problem(std::string_view area, std::string_view message) {
    progress_->LogProblem(std::string(area) + ": " + std::string(message));
    if (std::find(failedAreas_.begin(), failedAreas_.end(), area) == failedAreas_.end())
        failedAreas_.emplace_back(area);
}

// Runs one area's reading; what went wrong is reported and the audit goes on. An
// exception (out of memory, a library's own) is kept inside the area as well.
template <class Read>
void TQRSystemInfo::guarded(std::string_view area, Read read) {
    Problems problems;
    try {
        read(problems);
    } catch (const std::exception& error) {
        problems.push_back(error.what());
    }
    for (const std::string& message : problems)
        problem(area, message);
}

void TQRSystemInfo::Refresh() {
    progress_->RefreshStarted();
    // Clearing both keeps a repeated Refresh from mixing earlier facts or failures with new ones.
    facts_ = {};
    failedAreas_.clear();
    const HardwareSources& sources = *sources_;
    guarded("Memory", [&](Problems& problems) { facts_.memory = ReadMemory(sources, problems); });
    guarded("Operating system",
            [&](Problems& problems) { facts_.system = ReadOperatingSystem(sources, problems); });
    // Read once and shared by Disks and Storage, so it comes before both; when mountinfo is
    // unreadable, a problem is logged, an empty text parsed, and both areas still run.
    std::vector<MountEntry> mounts;
    if (HasComponent(kDiskComponent) || HasComponent(kStorageComponent)) {
        guarded("Mounts", [&](Problems& problems) {
            const std::optional<std::string> text = sources.ReadFile("/proc/self/mountinfo");
            if (!text) problems.push_back("/proc/self/mountinfo cannot be read");
            mounts = ParseMountInfo(text.value_or(""));
        });
    }
    if (HasComponent(kDiskComponent))
        guarded("Disks", [&](Problems&) { facts_.drives = ReadDrives(sources, mounts); });
    if (HasComponent(kMachineComponent))
        guarded("Machine", [&](Problems& problems) { facts_.machine = ReadMachine(sources, problems); });
    if (HasComponent(kNetworkComponent))
        guarded("Network", [&](Problems& problems) { facts_.network = ReadNetwork(sources, problems); });
    if (HasComponent(kDisplayComponent))
        guarded("Display", [&](Problems&) { facts_.displayAdapter = ReadDisplayAdapter(sources); });
    if (HasComponent(kStorageComponent))
        guarded("Storage", [&](Problems&) { facts_.storages = ReadStorages(sources, mounts); });
    if (HasComponent(kUsbComponent))
        guarded("USB", [&](Problems&) { facts_.usbDevices = ReadUsbDevices(sources); });
    if (HasComponent(kEnginesComponent))
        guarded("Engines", [&](Problems&) { facts_.scsiDevices = ReadScsiDevices(sources); });
    if (HasComponent(kPrintersComponent)) {
        guarded("Printers", [&](Problems&) {
            // No printer list leaves printers empty without logging a problem.
            if (const std::optional<PrinterList> list = sources.Printers())
                facts_.printers = PrinterFactsOf(*list);
        });
    }
    if (HasComponent(kServicesComponent)) {
        guarded("Services", [&](Problems& problems) {
            std::string reason;
            // A failed query is logged only when it gives a reason.
            if (const auto records = sources.Services(&reason)) {
                facts_.services = ServiceFactsOf(*records);
            } else if (!reason.empty()) {
                problems.push_back(reason);
            }
        });
    }
    guarded("CPU", [&](Problems& problems) { facts_.processors = ReadProcessors(sources, problems); });
}

HardwareDocument TQRSystemInfo::buildDocument() {
    HardwareDocument document = Newhardware();
    document.AddFormatComment();
    TXMLHardwareType root = document.Root();
    const AuditContext context{facts_, sources_->Now()};
    for (const AuditSection& section : AuditSections()) {
        step(section.step);
        try {
            // A section that throws is logged under its step name and recorded in failedAreas_;
            // the next section is still written.
            section.write(context, root);
        } catch (const std::exception& error) {
            problem(section.step, error.what());
        }
    }
    return document;
}

bool TQRSystemInfo::SaveToXML(const std::string& fileName, std::string* error) {
    // Building first logs every section step before "Save", and section failures do not stop the
    // save.
    const HardwareDocument document = buildDocument();
    step("Save");
    std::string reason;
    // A failed save is recorded under "Save", its reason copied to Error when given, and "Done
    // Hardware Audit" is not logged.
    if (!document.SaveToFile(fileName, &reason)) {
        problem("Save", reason);
        if (error != nullptr) *error = reason;
        return false;
    }
    step("Done Hardware Audit");
    return true;
}

}  // namespace tw::hardware
