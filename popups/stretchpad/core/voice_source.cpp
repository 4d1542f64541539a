/*
 * Decides where the coach fetches its voice cabinet from. It reads the administration server's
 * host and port from the user's settings and builds the install-folder URL only from values that
 * pass strict checks. With no host set, a cabinet file in the program folder wins over the default
 * server at 127.0.0.1. A host or port that fails the checks gives an Unusable source, with a
 * problem that quotes both values.
 */
#include "popups/stretchpad/core/voice_source.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "lib/client_settings.h"
#include "lib/variant.h"

namespace tw {
namespace {

constexpr const char* kDefaultAdminServer = "127.0.0.1";
constexpr size_t kMaxHostLength = 253;

// A host name, an IPv4 address or a bracketed IPv6 address: nothing that could add
// a user, a path or a second address to the URL.
bool isPlainHost(const std::string& host) {
    // The 253 limit applies to the whole string, brackets included.
    if (host.empty() || host.size() > kMaxHostLength) return false;
    // Bracketed form: "[::1]" passes; "[]" fails on size, and a missing closing bracket fails on
    // back().
    if (host.front() == '[')
        return host.back() == ']' && host.size() > 2 &&
               std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
                   return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
               });
    // No '@', '/', ':' or space is accepted, so "user@host", "host/x" and "host:1" all fail.
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    });
}

}  // namespace

std::string InstallBaseUrl(const std::string& host, const std::string& port) {
    int number = 0;
    const auto [end, code] = std::from_chars(port.data(), port.data() + port.size(), number);
    // from_chars must consume the whole string and yield 1..65535, so "8888" passes while "",
    // "88x", "0" and "70000" fail; leading zeros pass and are dropped by to_string, so "08888"
    // gives port 8888.
    if (code != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535) return {};
    if (!isPlainHost(host)) return {};
    return "http://" + host + ":" + std::to_string(number) + "/install/";
}

VoiceSource ReadVoiceSource(const TCustomQRSettings& settings, const std::string& programFolder) {
    VoiceSource source;
    std::string host = VarToStr(settings.ReadValue(kAdminServerValue, std::string()));
    if (host.empty()) {
        // programFolder is joined without a separator, so it must end with one.
        const std::string copy = programFolder + std::string(kVoiceCabinetName);
        std::error_code error;
        // The error_code overload makes an unreadable path count as no copy instead of throwing.
        if (std::filesystem::is_regular_file(copy, error)) {
            source.kind = VoiceSource::Kind::ProgramFolder;
            source.cabinet = copy;
            source.where = copy;
            return source;
        }
        host = kDefaultAdminServer;
    }
    const std::string port = VarToStr(settings.ReadValue(kAdminReportPortValue, kDefaultAdminReportPort));
    const std::string base = InstallBaseUrl(host, port);
    if (base.empty()) {
        source.problem = "the settings name the administration server as ADMINSVR \"" + host +
                         "\" and ADMINRPTPORT \"" + port + "\", which is no address";
        return source;
    }
    source.kind = VoiceSource::Kind::Server;
    source.cabinet = base + std::string(kVoiceCabinetName);
    // where quotes the port as read from the settings, not in its normalized form.
    source.where = "the administration server " + host + ":" + port;
    return source;
}

}  // namespace tw
