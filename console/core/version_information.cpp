#include "console/core/version_information.h"

#include <cstdio>

#include "platform/version_resource.h"

namespace tw {
namespace {

constexpr const char* kNoVersion = "00.00.00";

// "040904e4": the language, then the code page, four hexadecimal digits each.
std::optional<std::string> translationPath(std::string_view translation) {
    if (translation.size() != 8) return std::nullopt;
    unsigned language = 0;
    unsigned codePage = 0;
    char rest = 0;
    const std::string text(translation);
    // A return other than 2 rejects text that is not two hex groups.
    if (std::sscanf(text.c_str(), "%4x%4x%c", &language, &codePage, &rest) != 2) return std::nullopt;
    char path[32];
    // %04x pads and lowercases: "040704B0" gives language 0x0407 and code page 0x04b0, so the
    // prefix is "\StringFileInfo\040704b0\".
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\", language, codePage);
    return std::string(path);
}

}  // namespace

TVersionInformation::TVersionInformation(std::string fileName)
    : fileName_(std::move(fileName)), block_(platform::ReadVersionResource(fileName_)) {
    if (!block_) return;
    if (const auto translation = platform::QueryVersionValue(*block_, "\\VarFileInfo\\Translation")) {
        // A malformed translation leaves the prefix empty, so every GetValue returns "".
        translationPath_ = translationPath(*translation).value_or(std::string());
    }
}

std::string TVersionInformation::GetValue(std::string_view name) const {
    if (!block_ || translationPath_.empty()) return {};
    return platform::QueryVersionValue(*block_, translationPath_ + std::string(name)).value_or(std::string());
}

std::string GetFileVersion(const std::string& fileName) {
    const TVersionInformation version(fileName);
    return version.IsEmpty() ? kNoVersion : version.GetValue("FileVersion");
}

std::string GetAppVersion() {
    return GetFileVersion("/proc/self/exe");
}

}  // namespace tw
