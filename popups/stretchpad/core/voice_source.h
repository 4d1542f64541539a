#pragma once

#include <string>
#include <string_view>

namespace tw {

class TCustomQRSettings;

inline constexpr std::string_view kVoiceCabinetName = "ExSounds.cab";

// Where the coach installs its missing voice files from: the cabinet in the
// administration server's install folder, or, when the user's settings name no
// server, the copy of the cabinet in the program folder (a standalone installation
// ships one).
struct VoiceSource {
    enum class Kind { Server, ProgramFolder, Unusable };
    Kind kind = Kind::Unusable;
    std::string cabinet;  // Server: the cabinet's URL; ProgramFolder: the file
    std::string where;    // what the person is told it comes from
    std::string problem;  // Unusable: why, naming the registry values
};

// ADMINSVR (default "127.0.0.1") and ADMINRPTPORT (default 8888) of the user key;
// without ADMINSVR, the program folder's cabinet when there is one.
VoiceSource ReadVoiceSource(const TCustomQRSettings& settings, const std::string& programFolder);

// "http://Host:Port/install/" for the administration server's install folder;
// empty when Host is not a plain host name or address or Port no port number.
std::string InstallBaseUrl(const std::string& host, const std::string& port);

}  // namespace tw
