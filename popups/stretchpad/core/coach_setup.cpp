#include "popups/stretchpad/core/coach_setup.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "lib/addin_settings.h"
#include "lib/break_settings_elements.h"
#include "lib/client_settings.h"
#include "lib/logger.h"
#include "lib/strings.h"
#include "lib/variant.h"
#include "popups/core/addin_settings_file.h"
#include "popups/core/reminder_sounds.h"
#include "popups/stretchpad/core/exercise_rotation.h"

namespace tw {
namespace {

constexpr const char* kDefaultAdminServer = "127.0.0.1";
constexpr size_t kMaxHostLength = 253;

// A host name, an IPv4 address or a bracketed IPv6 address: nothing that could add
// a user, a path or a second address to the URL.
bool isPlainHost(const std::string& host) {
    if (host.empty() || host.size() > kMaxHostLength) return false;
    if (host.front() == '[')
        return host.back() == ']' && host.size() > 2 &&
               std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
                   return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
               });
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    });
}

}  // namespace

std::string InstallBaseUrl(const std::string& host, const std::string& port) {
    int number = 0;
    const auto [end, code] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (code != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535) return {};
    if (!isPlainHost(host)) return {};
    return "http://" + host + ":" + std::to_string(number) + "/install/";
}

CoachSetup ReadCoachSetup(const TCustomQRSettings& settings) {
    CoachSetup setup;
    TClientAddInSettings addInSettings;
    const std::string found =
        FindStretchpadSettingsFile(settings.DataPath, ReadUserId(settings), ReadStepId(settings));
    LoadAddInSettingsFile(addInSettings,
                          found.empty() ? settings.DataPath + std::string(kBreakSettingsFileName) : found);
    LoadPrefRecord(setup.pref, addInSettings);
    setup.soundsFolder = settings.DataPath + std::string(kSoundsFolder);
    const std::string host =
        VarToStr(settings.ReadValue(kAdminServerValue, std::string(kDefaultAdminServer)));
    const std::string port = VarToStr(settings.ReadValue(kAdminReportPortValue, kDefaultAdminReportPort));
    setup.installBaseUrl = InstallBaseUrl(host, port);
    if (setup.installBaseUrl.empty())
        TLogger::Trace("[STRETCHPAD] No install server: ADMINSVR " + host + ", ADMINRPTPORT " + port);
    setup.breakMinutes = setup.pref.EBRestDuration == 0 ? 2 : setup.pref.EBRestDuration;
    setup.restartStyle = setup.pref.EBReminderStyle;
    setup.exerciseIndex = NextExerciseIndex(settings);
    return setup;
}

}  // namespace tw
