/*
 * Gathers the operating system facts: distribution and kernel versions, install date,
 * registration, locale and time zone, default browser and mail client, connection type, proxies,
 * environment and special folders. The helpers each read one source and return empty when it is
 * missing, so ReadOperatingSystem fills what it can and reports only an unreadable os-release or
 * kernel release.
 */
#include "reporter/hardware/os_facts.h"

#include <algorithm>

#include "lib/os_info.h"
#include "lib/strings.h"
#include "reporter/hardware/network_facts.h"
#include "reporter/hardware/secret_text.h"

namespace tw::hardware {
namespace {

// The character after the name must be '=', so LANG does not match a LANGUAGE line; "LANG=" gives
// an empty value, which callers treat as unset.
std::string environmentValue(const std::vector<std::string>& environment, std::string_view name) {
    for (const std::string& line : environment) {
        if (line.size() > name.size() && line[name.size()] == '=' && line.starts_with(name))
            return line.substr(name.size() + 1);
    }
    return {};
}

// "6.1.0-18-amd64": 6, 1 and 0.
void kernelVersion(std::string_view release, OperatingSystemFacts& system) {
    std::optional<int>* parts[] = {&system.majorVersion, &system.minorVersion, &system.build};
    size_t position = 0;
    for (std::optional<int>* part : parts) {
        // "6.1.0-18-amd64" sets 6, 1 and 0, stopping at the '-' after the 0; "5.15" sets only two
        // parts. A part that does not parse ends the scan and leaves it and later parts unset.
        const size_t end = release.find_first_not_of("0123456789", position);
        const std::string_view digits =
            release.substr(position, end == std::string_view::npos ? end : end - position);
        const std::optional<int64_t> number = ParseInteger(digits);
        if (!number) return;
        *part = static_cast<int>(*number);
        if (end == std::string_view::npos || release[end] != '.') return;
        position = end + 1;
    }
}

std::string readOsRelease(const HardwareSources& sources) {
    if (std::optional<std::string> text = sources.ReadFile("/etc/os-release")) return *text;
    return {};
}

std::string defaultApplication(const HardwareSources& sources, std::string_view scheme) {
    // The user's own file is asked first, then the system-wide one; the first non-empty answer
    // wins.
    for (const char* path : {"~config/mimeapps.list", "/etc/xdg/mimeapps.list"}) {
        const std::string application = DefaultApplication(sources.ReadFile(path).value_or(""), scheme);
        if (!application.empty()) return application;
    }
    return {};
}

}  // namespace

std::string LocaleName(const HardwareSources& sources) {
    const std::vector<std::string> environment = sources.Environment();
    // LC_ALL beats LANG, and the environment beats the system locale files; the first non-empty
    // value wins.
    for (std::string_view name : {"LC_ALL", "LANG"}) {
        const std::string value = environmentValue(environment, name);
        if (!value.empty()) return value;
    }
    for (const char* path : {"/etc/default/locale", "/etc/locale.conf"}) {
        const std::string value = OsReleaseField(sources.ReadFile(path).value_or(""), "LANG");
        if (!value.empty()) return value;
    }
    return {};
}

std::string TimeZoneName(const HardwareSources& sources) {
    const std::vector<std::string> lines = Lines(sources.ReadFile("/etc/timezone").value_or(""));
    if (!lines.empty() && !Trim(lines.front()).empty()) return Trim(lines.front());
    // Without a non-blank first line in /etc/timezone, the link target is cut after "zoneinfo/":
    // "/usr/share/zoneinfo/Europe/Berlin" gives "Europe/Berlin".
    const std::string target = sources.ReadLink("/etc/localtime").value_or("");
    const size_t zoneinfo = target.find("zoneinfo/");
    return zoneinfo == std::string::npos ? std::string() : target.substr(zoneinfo + 9);
}

HardwareSources::LocaleNames LocaleNamesFromName(std::string_view localeName) {
    HardwareSources::LocaleNames names;
    // "de_DE.UTF-8" gives language "de" and country "DE"; "C.UTF-8" and "POSIX" give no language,
    // and a name without '_' gives no country.
    const std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
    const size_t underscore = base.find('_');
    names.languageAbbreviation = std::string(base.substr(0, underscore));
    if (names.languageAbbreviation == "C" || names.languageAbbreviation == "POSIX")
        names.languageAbbreviation.clear();
    if (underscore != std::string_view::npos)
        names.countryAbbreviation = std::string(base.substr(underscore + 1));
    return names;
}

std::string DefaultApplication(std::string_view mimeApps, std::string_view scheme) {
    bool inDefaults = false;
    const std::string key = "x-scheme-handler/" + std::string(scheme);
    for (const std::string& line : Lines(mimeApps)) {
        const std::string trimmed = Trim(line);
        if (trimmed.starts_with("[")) {
            // Each section header turns matching on or off, so only keys under [Default
            // Applications] count.
            inDefaults = trimmed == "[Default Applications]";
            continue;
        }
        const size_t equals = trimmed.find('=');
        if (!inDefaults || equals == std::string::npos || Trim(trimmed.substr(0, equals)) != key) continue;
        // Only the first ';'-separated entry is taken and its .desktop ending dropped:
        // "browser.desktop;other.desktop;" gives "browser". The first matching key decides.
        std::string application = Trim(ExtractField(1, trimmed.substr(equals + 1), ";"));
        if (application.ends_with(".desktop")) application.resize(application.size() - 8);
        return application;
    }
    return {};
}

std::vector<std::string> UserDirectoryLines(std::string_view userDirs, std::string_view home) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"XDG_DESKTOP_DIR", "Desktop"},     {"XDG_DOCUMENTS_DIR", "Documents"},
        {"XDG_DOWNLOAD_DIR", "Downloads"},  {"XDG_MUSIC_DIR", "Music"},
        {"XDG_PICTURES_DIR", "Pictures"},   {"XDG_PUBLICSHARE_DIR", "Public"},
        {"XDG_TEMPLATES_DIR", "Templates"}, {"XDG_VIDEOS_DIR", "Videos"}};
    std::vector<std::string> lines;
    // Lines come out in the table's order, skipping unset folders; only a leading $HOME is
    // replaced, so "$HOME/Music" becomes the home path plus "/Music".
    for (const auto& [variable, name] : kNames) {
        std::string path = OsReleaseField(userDirs, variable);
        if (path.empty()) continue;
        if (path.starts_with("$HOME")) path = std::string(home) + path.substr(5);
        lines.push_back(std::string(name) + "=" + path);
    }
    return lines;
}

std::vector<std::string> ProxyServers(const std::vector<std::string>& environment) {
    std::vector<std::string> servers;
    std::vector<std::string> schemes;
    for (std::string_view scheme : {"http", "https", "ftp", "all"}) {
        // The lower-case name is tried before the upper-case one, and once a scheme has a value
        // the other name is skipped, so each scheme appears at most once, in http, https, ftp, all
        // order.
        for (const std::string& name : {std::string(scheme) + "_proxy", UpperCase(scheme) + "_PROXY"}) {
            const std::string value = Trim(environmentValue(environment, name));
            if (value.empty() || std::ranges::find(schemes, scheme) != schemes.end()) continue;
            schemes.emplace_back(scheme);
            servers.push_back(std::string(scheme) + "=" + StripProxyCredentials(value));
        }
    }
    return servers;
}

OperatingSystemFacts ReadOperatingSystem(const HardwareSources& sources, Problems& problems) {
    OperatingSystemFacts system;
    const std::string osRelease = readOsRelease(sources);
    const std::string kernelRelease = ReadValue(sources, "/proc/sys/kernel/osrelease");
    // Both problems are reported, but reading goes on with empty text.
    if (osRelease.empty()) problems.push_back("/etc/os-release cannot be read");
    if (kernelRelease.empty())
        problems.push_back("the kernel release is unknown (/proc/sys/kernel/osrelease)");

    system.platform = IfEmpty(ReadValue(sources, "/proc/sys/kernel/ostype"), "Linux");
    system.versionName = OsReleaseField(osRelease, "PRETTY_NAME");
    if (system.versionName.empty())
        system.versionName =
            Trim(OsReleaseField(osRelease, "NAME") + " " + OsReleaseField(osRelease, "VERSION"));
    kernelVersion(kernelRelease, system);
    system.csd = ReadValue(sources, "/proc/sys/kernel/version");
    // The birth time of /etc stands for the install date.
    if (const std::optional<int64_t> born = sources.BirthTime("/etc"))
        system.installDate = LocalDateTimeOfUnixTime(*born);
    std::tie(system.registeredUser, system.registeredOrganisation) = sources.Registration();
    system.osString = OsVersionText(osRelease, kernelRelease);

    system.locale.timeZone = TimeZoneName(sources);
    system.locale.names = sources.Locale(LocaleName(sources));

    const std::vector<std::string> environment = sources.Environment();
    system.internet.defaultBrowser = defaultApplication(sources, "http");
    system.internet.defaultMailClient = defaultApplication(sources, "mailto");
    system.internet.connectionType = ConnectionTypeText(DefaultRoutes(sources));
    system.internet.proxyServers = ProxyServers(environment);

    // Each line passes through SafeEnvironmentLine before sorting, so the list is ordered by the
    // resulting text.
    for (const std::string& line : environment)
        system.environment.push_back(SafeEnvironmentLine(line));
    std::ranges::sort(system.environment);
    system.folders = sources.SpecialFolders();
    return system;
}

}  // namespace tw::hardware
