#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <langinfo.h>
#include <locale.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "lib/date_time.h"
#include "lib/file_text.h"
#include "lib/registry.h"
#include "lib/suite_folders.h"
#include "lib/system.h"
#include "platform/special_folders.h"
#include "reporter/hardware/hardware_sources.h"
#include "reporter/hardware/os_facts.h"
#include "reporter/hardware/system_queries.h"

extern char** environ;

namespace tw::hardware {
namespace {

constexpr std::uintmax_t kMaxFileSize = 16 * 1024 * 1024;
constexpr std::string_view kUserConfigPrefix = "~config";

// Each part of a path must name an entry: no climbing out with "..".
bool climbs(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

std::string cacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return cache;
    const std::string home = platform::homeFolder();
    return home.empty() ? std::string() : home + "/.cache";
}

std::string nlText(nl_item item, locale_t locale) {
    const char* text = nl_langinfo_l(item, locale);
    return text == nullptr ? std::string() : std::string(text);
}

}  // namespace

SystemSources::SystemSources(SourceRoots roots) : roots_(std::move(roots)) {
    if (roots_.userConfig.empty()) roots_.userConfig = platform::userConfigHome();
}

std::string SystemSources::realPath(const std::string& path) const {
    if (climbs(path)) return {};
    const std::pair<std::string_view, const std::string*> prefixes[] = {
        {"/proc", &roots_.proc},
        {"/sys", &roots_.sys},
        {"/etc", &roots_.etc},
        {"/run", &roots_.run},
        {kUserConfigPrefix, &roots_.userConfig}};
    for (const auto& [prefix, root] : prefixes) {
        if (!path.starts_with(prefix)) continue;
        const std::string_view rest = std::string_view(path).substr(prefix.size());
        if (!rest.empty() && rest.front() != '/') continue;
        if (root->empty()) return {};
        return *root + std::string(rest);
    }
    return {};
}

std::optional<std::string> SystemSources::ReadFile(const std::string& path) const {
    const std::string real = realPath(path);
    if (real.empty()) return std::nullopt;
    return ReadFileText(real, kMaxFileSize);
}

std::vector<std::string> SystemSources::ListFolder(const std::string& path) const {
    std::vector<std::string> names;
    const std::string real = realPath(path);
    if (real.empty()) return names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(real, error), end; !error && entry != end;
         entry.increment(error))
        names.push_back(entry->path().filename().string());
    std::ranges::sort(names);
    return names;
}

bool SystemSources::Exists(const std::string& path) const {
    const std::string real = realPath(path);
    struct stat info {};
    return !real.empty() && stat(real.c_str(), &info) == 0;
}

std::optional<std::string> SystemSources::ReadLink(const std::string& path) const {
    const std::string real = realPath(path);
    if (real.empty()) return std::nullopt;
    char target[4096];
    const ssize_t length = readlink(real.c_str(), target, sizeof target);
    if (length < 0 || static_cast<size_t>(length) >= sizeof target) return std::nullopt;
    return std::string(target, static_cast<size_t>(length));
}

std::optional<int64_t> SystemSources::BirthTime(const std::string& path) const {
    const std::string real = realPath(path);
    struct statx info {};
    if (real.empty() || statx(AT_FDCWD, real.c_str(), 0, STATX_BTIME, &info) != 0) return std::nullopt;
    if (!(info.stx_mask & STATX_BTIME) || info.stx_btime.tv_sec <= 0) return std::nullopt;
    return info.stx_btime.tv_sec;
}

std::vector<std::string> SystemSources::Environment() const {
    std::vector<std::string> lines;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        lines.emplace_back(*entry);
    return lines;
}

std::vector<InterfaceAddress> SystemSources::InterfaceAddresses() const {
    std::vector<InterfaceAddress> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return addresses;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_name == nullptr) continue;
        char text[INET6_ADDRSTRLEN] = {};
        const int family = entry->ifa_addr->sa_family;
        const void* address = nullptr;
        if (family == AF_INET) address = &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        if (family == AF_INET6) address = &reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr;
        if (address == nullptr || inet_ntop(family, address, text, sizeof text) == nullptr) continue;
        addresses.push_back({entry->ifa_name, family == AF_INET6, text});
    }
    freeifaddrs(list);
    return addresses;
}

std::optional<VolumeSpace> SystemSources::Space(const std::string& mountPoint) const {
    struct statvfs info {};
    if (statvfs(mountPoint.c_str(), &info) != 0) return std::nullopt;
    return VolumeSpace{info.f_frsize, info.f_blocks, info.f_bavail};
}

std::optional<PrinterList> SystemSources::Printers() const {
    return QueryCupsPrinters();
}

std::optional<std::vector<ServiceRecord>> SystemSources::Services(std::string* problem) const {
    // The test systemd itself documents for "booted with systemd".
    if (!Exists("/run/systemd/system")) return std::nullopt;
    return QuerySystemdServices(problem);
}

std::vector<std::string> SystemSources::SpecialFolders() const {
    const std::string home = platform::homeFolder();
    std::vector<std::string> lines{"Home=" + home};
    for (std::string& line : UserDirectoryLines(ReadFile("~config/user-dirs.dirs").value_or(""), home))
        lines.push_back(std::move(line));
    lines.push_back("Config=" + platform::userConfigHome());
    lines.push_back("Data=" + platform::userDataHome());
    lines.push_back("Cache=" + cacheFolder());
    lines.push_back("Temp=" + platform::tempFolder());
    lines.push_back("Program=" + platform::installationFolder());
    lines.push_back("Suite Data=" + SuiteFolder(kDataFolderWord));
    return lines;
}

std::pair<std::string, std::string> SystemSources::Registration() const {
    TVettRegEdit registry;
    registry.RootKey = hkLocalMachine;
    registry.Access = kRead;
    registry.SetKey("Software\\Microsoft\\Windows NT\\CurrentVersion");
    return {VarToStr(registry.ReadValue("RegisteredOwner", std::string())),
            VarToStr(registry.ReadValue("RegisteredOrganization", std::string()))};
}

std::string SystemSources::UserName() const {
    return GetLocalUserName();
}

TDateTime SystemSources::Now() const {
    return tw::Now();
}

uint64_t SystemSources::PageSize() const {
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<uint64_t>(size) : 0;
}

HardwareSources::LocaleNames SystemSources::Locale(const std::string& localeName) const {
    LocaleNames names = LocaleNamesFromName(localeName);
    if (localeName.empty()) return names;
    const locale_t locale = newlocale(LC_ALL_MASK, localeName.c_str(), static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return names;
    const auto prefer = [](std::string& field, std::string value) {
        if (!value.empty()) field = std::move(value);
    };
    prefer(names.countryAbbreviation, nlText(_NL_ADDRESS_COUNTRY_AB3, locale));
    prefer(names.languageAbbreviation, nlText(_NL_ADDRESS_LANG_TERM, locale));
    prefer(names.countryCode, nlText(_NL_TELEPHONE_INT_PREFIX, locale));
    prefer(names.countryName, nlText(_NL_ADDRESS_COUNTRY_NAME, locale));
    prefer(names.languageName, nlText(_NL_ADDRESS_LANG_NAME, locale));
    freelocale(locale);
    return names;
}

}  // namespace tw::hardware
