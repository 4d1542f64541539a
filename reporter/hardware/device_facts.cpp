/*
 * Reads display-adapter and SCSI-device facts through HardwareSources, which lists sysfs folders
 * and reads files, and through udev properties. It also converts the printer list from the CUPS
 * query into PrinterFacts. The display adapter is chosen among the DRM cards, preferring the boot
 * VGA device. It is named from the udev hardware database, or else from its driver and PCI ids.
 * SCSI devices come from their host:channel:id:lun addresses, with their type named through
 * kScsiTypes.
 */
#include "reporter/hardware/device_facts.h"

#include <algorithm>

#include "lib/strings.h"
#include "reporter/hardware/secret_text.h"

namespace tw::hardware {
namespace {

// Indexed by the number in a device's sysfs type file; empty entries and numbers past the 18
// entries read as "Unknown(<n>)" through NamedCode.
constexpr std::string_view kScsiTypes[] = {
    "Disk",    "Tape",           "Printer",         "Processor",           "Write-once", "CD/DVD",
    "Scanner", "Optical memory", "Medium changer",  "Communications",      "",           "",
    "RAID",    "Enclosure",      "Simplified disk", "Optical card reader", "",           "Object storage"};

// A card is "card<N>"; its connectors are "card<N>-<connector>".
bool isCard(const std::string& name) {
    // "card0" passes; "card0-HDMI-A-1" fails at the "-", and a bare "card" fails on size.
    return name.starts_with("card") && name.size() > 4 &&
           name.find_first_not_of("0123456789", 4) == std::string::npos;
}

std::string ueventField(std::string_view uevent, std::string_view key) {
    for (const std::string& line : Lines(uevent)) {
        // The character after the key must be "=", so the key DRIVER does not match a line
        // DRIVERS=...; the first matching line wins.
        if (line.size() > key.size() && line[key.size()] == '=' && line.starts_with(key))
            return line.substr(key.size() + 1);
    }
    return {};
}

std::string adapterName(const HardwareSources& sources, const std::string& card) {
    const std::string device = "/sys/class/drm/" + card + "/device";
    const std::string uevent = sources.ReadFile(device + "/uevent").value_or("");
    const std::string slot = ueventField(uevent, "PCI_SLOT_NAME");
    if (!slot.empty()) {
        const auto udev = UdevProperties(sources, "+pci:" + slot);
        // When the udev database has neither vendor nor model, Trim leaves empty text and the
        // uevent fallback runs.
        const std::string name =
            Trim(UdevText(udev, "ID_VENDOR_FROM_DATABASE") + " " + UdevText(udev, "ID_MODEL_FROM_DATABASE"));
        if (!name.empty()) return name;
    }
    const std::string driver = ueventField(uevent, "DRIVER");
    const std::string ids = ueventField(uevent, "PCI_ID");
    if (ids.empty()) return driver;
    // Driver drv with ids 1234:5678 gives "drv (1234:5678)"; with no driver, Trim removes the
    // leading blank.
    return Trim(driver + " (" + ids + ")");
}

}  // namespace

std::string ReadDisplayAdapter(const HardwareSources& sources) {
    std::vector<std::string> cards = sources.ListFolder("/sys/class/drm");
    // Connector entries are removed, so only whole cards remain.
    std::erase_if(cards, [](const std::string& name) { return !isCard(name); });
    if (cards.empty()) return {};
    // Prefers the card the firmware booted with; otherwise the first card in listing order is
    // used.
    const auto boot = std::ranges::find_if(cards, [&](const std::string& card) {
        return ReadValue(sources, "/sys/class/drm/" + card + "/device/boot_vga") == "1";
    });
    return adapterName(sources, boot != cards.end() ? *boot : cards.front());
}

std::vector<ScsiDeviceFacts> ReadScsiDevices(const HardwareSources& sources) {
    std::vector<ScsiDeviceFacts> devices;
    for (const std::string& address : sources.ListFolder("/sys/bus/scsi/devices")) {
        // Hosts and targets are listed too; devices have four numbers.
        if (std::ranges::count(address, ':') != 3) continue;
        const std::string folder = "/sys/bus/scsi/devices/" + address;
        ScsiDeviceFacts device;
        // For address "2:0:1:0", lun is "0", id is "1" and extra is "host 2 channel 0"; a missing
        // type file below leaves typeName empty.
        device.lun = ExtractField(4, address, ":");
        device.id = ExtractField(3, address, ":");
        device.vendor = ReadValue(sources, folder + "/vendor");
        device.model = ReadValue(sources, folder + "/model");
        if (const std::optional<int64_t> type = ReadInteger(sources, folder + "/type"))
            device.typeName = NamedCode(kScsiTypes, static_cast<int>(*type));
        device.status = ReadValue(sources, folder + "/state");
        device.extra = "host " + ExtractField(1, address, ":") + " channel " + ExtractField(2, address, ":");
        device.revision = ReadValue(sources, folder + "/rev");
        devices.push_back(std::move(device));
    }
    return devices;
}

std::vector<PrinterFacts> PrinterFactsOf(const PrinterList& list) {
    std::vector<PrinterFacts> printers;
    for (const PrinterRecord& record : list.printers) {
        PrinterFacts printer;
        printer.name = record.name;
        printer.driver = record.driver;
        // The device URI serves as the port, with any credentials stripped from it.
        printer.port = StripUrlCredentials(record.deviceUri);
        printer.location = record.location;
        printer.comment = record.comment;
        // Share holds the printer's own name when it is shared, otherwise empty text.
        printer.share = record.shared ? record.name : std::string();
        // Names must match exactly. Records kept by QueryCupsPrinters always have a name, so an
        // empty default marks no printer as default.
        printer.isDefault = record.name == list.defaultPrinter;
        printers.push_back(std::move(printer));
    }
    return printers;
}

}  // namespace tw::hardware
