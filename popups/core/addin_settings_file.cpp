/*
 * Chooses which settings document a pop-up loads from the data folder, then loads it. The two
 * finders try per-step or per-user names first and fall back in different orders, testing each
 * candidate with isFile. LoadAddInSettingsFile then reads whichever file was chosen.
 */
#include "popups/core/addin_settings_file.h"

#include <filesystem>

#include "lib/addin_settings.h"
#include "lib/break_settings_elements.h"
#include "lib/client_settings.h"
#include "lib/strings.h"
#include "popups/core/debug_msg.h"
#include "popups/core/plain_name.h"

namespace tw {
namespace {

bool isFile(const std::string& path) {
    std::error_code error;
    // A failed check fills Error instead of throwing, so an unreadable path counts as no file, and
    // an empty path, which a finder can produce, is never a file.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Path with the extension of its last component (from its last '.') replaced by
// Extension, or Extension appended when it has none.
std::string changeFileExt(const std::string& path, std::string_view extension) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts only inside the last component: in "/data/v1.2/HL-7" it lies before the slash,
    // so ".xml" is appended to give "/data/v1.2/HL-7.xml".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + std::string(extension);
}

}  // namespace

std::string ReadStepId(const TCustomQRSettings& settings) {
    return VarToStr(settings.ReadValue("10207-StepID", std::string()));
}

std::string ReadUserId(const TCustomQRSettings& settings) {
    return StripChars("{}", VarToStr(settings.ReadValue("UserID", std::string())));
}

std::string FindPausebellSettingsFile(const std::string& dataPath, std::string_view stepId) {
    const std::string stepFile = changeFileExt(dataPath + "HL-" + std::string(stepId), ".xml");
    if (isFile(stepFile)) return stepFile;
    const std::string documentFile = dataPath + std::string(kBreakSettingsFileName);
    return isFile(documentFile) ? documentFile : std::string();
}

std::string FindStretchpadSettingsFile(const std::string& dataPath, std::string_view userId,
                                       std::string_view stepId) {
    // The ids come from the registry: one that is no plain file name names no file.
    std::string result;
    if (!userId.empty() && IsPlainName(userId))
        result = dataPath + std::string(kBreakSettingsFilePrefix) + "-" + std::string(userId) + ".xml";
    // The step-id name is tried when there is no usable user id or when the user's file is
    // missing.
    if ((result.empty() || !isFile(result)) && !stepId.empty() && IsPlainName(stepId))
        result = dataPath + std::string(stepId) + ".xml";
    return isFile(result) ? result : std::string();
}

void LoadAddInSettingsFile(TClientAddInSettings& settings, const std::string& file) {
    if (!isFile(file)) return;
    std::string error;
    if (!settings.LoadFromFile(file, &error)) DebugMsg(error, 5);
}

}  // namespace tw
