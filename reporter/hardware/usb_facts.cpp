#include "reporter/hardware/usb_facts.h"

#include <algorithm>

#include "lib/strings.h"

namespace tw::hardware {
namespace {

constexpr int kHubClass = 0x09;
constexpr int kInterfaceDefinedClass = 0x00;

struct ClassName {
    int code;
    std::string_view name;
};

constexpr ClassName kClassNames[] = {{0x01, "Audio"},
                                     {0x02, "Communications"},
                                     {0x03, "Human Interface Device"},
                                     {0x05, "Physical"},
                                     {0x06, "Image"},
                                     {0x07, "Printer"},
                                     {0x08, "Mass Storage"},
                                     {0x09, "Hub"},
                                     {0x0A, "CDC Data"},
                                     {0x0B, "Smart Card"},
                                     {0x0D, "Content Security"},
                                     {0x0E, "Video"},
                                     {0x0F, "Personal Healthcare"},
                                     {0x10, "Audio/Video"},
                                     {0x11, "Billboard"},
                                     {0x12, "Type-C Bridge"},
                                     {0xDC, "Diagnostic"},
                                     {0xE0, "Wireless Controller"},
                                     {0xEF, "Miscellaneous"},
                                     {0xFE, "Application Specific"},
                                     {0xFF, "Vendor Specific"}};

// A device's folder name is "<bus>-<port>[.<port>...]"; root hubs are "usb<bus>"
// and interfaces hold a ":".
bool isDeviceName(const std::string& name) {
    return !name.empty() && name.find(':') == std::string::npos && !name.starts_with("usb") &&
           name.find('-') != std::string::npos;
}

std::vector<int> pathNumbers(const std::string& name) {
    std::vector<int> numbers;
    std::string number;
    for (const char c : name + ".") {
        if (c >= '0' && c <= '9') {
            number += c;
        } else if (!number.empty()) {
            numbers.push_back(static_cast<int>(ParseInteger(number).value_or(0)));
            number.clear();
        }
    }
    return numbers;
}

// A composite device names its class in its first interface.
std::optional<int> deviceClass(const HardwareSources& sources, const std::string& folder,
                               const std::string& name) {
    const std::optional<int64_t> own = ReadInteger(sources, folder + "/bDeviceClass", 16);
    if (own && *own != kInterfaceDefinedClass) return static_cast<int>(*own);
    for (const std::string& entry : sources.ListFolder(folder)) {
        if (!entry.starts_with(name + ":")) continue;
        if (const std::optional<int64_t> code =
                ReadInteger(sources, folder + "/" + entry + "/bInterfaceClass", 16))
            return static_cast<int>(*code);
    }
    return own ? std::optional<int>(static_cast<int>(*own)) : std::nullopt;
}

UsbDeviceFacts deviceOf(const HardwareSources& sources, const std::string& folder, const std::string& name,
                        std::optional<int> classCode) {
    UsbDeviceFacts device;
    device.manufacturer = ReadValue(sources, folder + "/manufacturer");
    device.product = ReadValue(sources, folder + "/product");
    if (device.manufacturer.empty() || device.product.empty()) {
        // The hardware database names devices that do not name themselves.
        const std::optional<int64_t> bus = ReadInteger(sources, folder + "/busnum");
        const std::optional<int64_t> number = ReadInteger(sources, folder + "/devnum");
        if (bus && number && *bus > 0 && *number > 0) {
            const auto udev =
                UdevProperties(sources, "c189:" + std::to_string((*bus - 1) * 128 + *number - 1));
            if (device.manufacturer.empty()) device.manufacturer = UdevText(udev, "ID_VENDOR_FROM_DATABASE");
            if (device.product.empty()) device.product = UdevText(udev, "ID_MODEL_FROM_DATABASE");
        }
    }
    // bcdUSB as sysfs writes it: " 2.10" is USB 2.1.
    const std::string version = ReadValue(sources, folder + "/version");
    if (const size_t point = version.find('.'); point != std::string::npos && point + 1 < version.size()) {
        const std::optional<int64_t> major = ParseInteger(version.substr(0, point));
        const std::optional<int64_t> minor = ParseInteger(version.substr(point + 1, 1));
        if (major && minor) {
            device.majorVersion = static_cast<int>(*major);
            device.minorVersion = static_cast<int>(*minor);
        }
    }
    if (classCode) device.className = UsbClassName(*classCode);
    const std::vector<int> path = pathNumbers(name);
    if (path.size() >= 2) device.port = path.back();
    return device;
}

}  // namespace

std::string UsbClassName(int code) {
    for (const ClassName& entry : kClassNames) {
        if (entry.code == code) return std::string(entry.name);
    }
    return "Unknown(" + std::to_string(code) + ")";
}

std::vector<UsbDeviceFacts> ReadUsbDevices(const HardwareSources& sources) {
    std::vector<std::string> names = sources.ListFolder("/sys/bus/usb/devices");
    std::erase_if(names, [](const std::string& name) { return !isDeviceName(name); });
    // Bus by bus, each in the order of the ports it hangs on.
    std::ranges::sort(names, {}, pathNumbers);
    std::vector<UsbDeviceFacts> devices;
    for (const std::string& name : names) {
        const std::string folder = "/sys/bus/usb/devices/" + name;
        const std::optional<int> classCode = deviceClass(sources, folder, name);
        if (classCode == kHubClass) continue;
        devices.push_back(deviceOf(sources, folder, name, classCode));
    }
    return devices;
}

}  // namespace tw::hardware
