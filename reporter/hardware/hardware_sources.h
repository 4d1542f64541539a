#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lib/date_time.h"

// Where the hardware audit reads the computer from. Files are named by their
// system paths ("/proc/cpuinfo", "/sys/block", "/etc/os-release",
// "/run/udev/data/b8:0"); SystemSources reads them below roots that a test points
// at a fixture tree. What no file holds (addresses, free space, printers,
// services, the environment) comes through the calls below, which a test overrides.
namespace tw::hardware {

struct SourceRoots {
    std::string proc = "/proc";
    std::string sys = "/sys";
    std::string etc = "/etc";
    std::string run = "/run";
    // The user's configuration folder, named "~config" in paths (user-dirs.dirs,
    // mimeapps.list); empty means $XDG_CONFIG_HOME or ~/.config.
    std::string userConfig;
};

struct InterfaceAddress {
    std::string interfaceName;
    bool ipv6 = false;
    std::string address;  // numeric, as inet_ntop writes it
};

struct VolumeSpace {
    uint64_t blockSize = 0;  // the fragment size statvfs reports
    uint64_t totalBlocks = 0;
    uint64_t availableBlocks = 0;  // free to an unprivileged user
};

struct PrinterRecord {
    std::string name;
    std::string driver;  // make and model
    std::string deviceUri;
    std::string location;
    std::string comment;
    bool shared = false;
};

struct PrinterList {
    std::vector<PrinterRecord> printers;
    std::string defaultPrinter;
};

struct ServiceRecord {
    std::string unit;         // "cups.service"
    std::string description;  // empty when the unit is not loaded
    std::string activeState;  // "active", "inactive", "activating", ... empty when not loaded
    std::string fileState;    // "enabled", "disabled", "static", "masked", ... empty without a unit file
};

class HardwareSources {
  public:
    virtual ~HardwareSources() = default;

    // The content of a file, at most 16 MB; nothing when it cannot be read.
    virtual std::optional<std::string> ReadFile(const std::string& path) const = 0;
    // The names in a folder, sorted, without "." and ".."; empty when it cannot be read.
    virtual std::vector<std::string> ListFolder(const std::string& path) const = 0;
    virtual bool Exists(const std::string& path) const = 0;
    // The target of a symbolic link as stored; nothing for anything else.
    virtual std::optional<std::string> ReadLink(const std::string& path) const = 0;
    // When the file was created, in seconds since 1970; nothing when unknown.
    virtual std::optional<int64_t> BirthTime(const std::string& path) const = 0;

    // NAME=value lines.
    virtual std::vector<std::string> Environment() const = 0;
    virtual std::vector<InterfaceAddress> InterfaceAddresses() const = 0;
    virtual std::optional<VolumeSpace> Space(const std::string& mountPoint) const = 0;
    // Nothing when there is no print service.
    virtual std::optional<PrinterList> Printers() const = 0;
    // Nothing when there is no service manager to ask, or when asking failed (with
    // the reason in Problem).
    virtual std::optional<std::vector<ServiceRecord>> Services(std::string* problem) const = 0;
    // Name=path lines of the suite's and the desktop's special folders.
    virtual std::vector<std::string> SpecialFolders() const = 0;
    // The registered owner and organisation the installer recorded.
    virtual std::pair<std::string, std::string> Registration() const = 0;
    virtual std::string UserName() const = 0;
    virtual TDateTime Now() const = 0;
    virtual uint64_t PageSize() const = 0;
    // The country and language names of a locale ("de_DE.UTF-8").
    struct LocaleNames {
        std::string countryAbbreviation;   // "DEU"
        std::string languageAbbreviation;  // "deu"
        std::string countryCode;           // the telephone code, "49"
        std::string countryName;
        std::string languageName;
    };
    virtual LocaleNames Locale(const std::string& localeName) const = 0;
};

// The running system, its files read below Roots.
class SystemSources : public HardwareSources {
  public:
    explicit SystemSources(SourceRoots roots = {});

    std::optional<std::string> ReadFile(const std::string& path) const override;
    std::vector<std::string> ListFolder(const std::string& path) const override;
    bool Exists(const std::string& path) const override;
    std::optional<std::string> ReadLink(const std::string& path) const override;
    std::optional<int64_t> BirthTime(const std::string& path) const override;

    std::vector<std::string> Environment() const override;
    std::vector<InterfaceAddress> InterfaceAddresses() const override;
    std::optional<VolumeSpace> Space(const std::string& mountPoint) const override;
    std::optional<PrinterList> Printers() const override;
    std::optional<std::vector<ServiceRecord>> Services(std::string* problem) const override;
    std::vector<std::string> SpecialFolders() const override;
    std::pair<std::string, std::string> Registration() const override;
    std::string UserName() const override;
    TDateTime Now() const override;
    uint64_t PageSize() const override;
    LocaleNames Locale(const std::string& localeName) const override;

  private:
    // The real path of a system path: its root replaced; empty for a path outside
    // the roots or one that climbs out of them with "..".
    std::string realPath(const std::string& path) const;

    SourceRoots roots_;
};

}  // namespace tw::hardware
