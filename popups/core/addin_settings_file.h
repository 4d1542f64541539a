#pragma once

#include <string>
#include <string_view>

namespace tw {

class TClientAddInSettings;
class TCustomQRSettings;

// Which settings document a pop-up reads its break preferences from. Installations
// may place per-user ("10207-<user id>.xml") and per-step variants of the settings
// document in the data folder; the two pop-ups look for them in different orders.

// The registry value "10207-StepID" as text; empty when missing.
std::string ReadStepId(const TCustomQRSettings& settings);
// The registry value "UserID" with every "{" and "}" removed; empty when missing.
std::string ReadUserId(const TCustomQRSettings& settings);

// Pausebell: DataPath + "HL-" + StepId with its extension replaced by ".xml", else
// DataPath + "10207.xml", else empty when neither exists.
std::string FindPausebellSettingsFile(const std::string& dataPath, std::string_view stepId);

// Stretchpad: DataPath + "10207-" + UserId + ".xml" (with a user id), else
// DataPath + StepId + ".xml" (with a step id), else empty when neither exists. The
// caller falls back to DataPath + "10207.xml" itself.
std::string FindStretchpadSettingsFile(const std::string& dataPath, std::string_view userId,
                                       std::string_view stepId);

// Loads File into Settings when it names an existing file; a document that does not
// load is reported to the debug output and leaves Settings as it was.
void LoadAddInSettingsFile(TClientAddInSettings& settings, const std::string& file);

}  // namespace tw
