#pragma once

#include <optional>
#include <string>
#include <string_view>

// The version texts of a program file, read from its version resource
// (platform/version_resource.h), as the about box shows them.
namespace tw {

class TVersionInformation {
  public:
    explicit TVersionInformation(std::string fileName);

    const std::string& FileName() const { return fileName_; }
    // "\StringFileInfo\" + language + code page + "\" of the resource's first
    // translation ("\StringFileInfo\040904e4\"); empty without a translation.
    const std::string& TranslationPath() const { return translationPath_; }
    // The file has no version resource.
    bool IsEmpty() const { return !block_.has_value(); }
    // The text Name of the first translation ("FileVersion"); empty when missing.
    std::string GetValue(std::string_view name) const;

  private:
    std::string fileName_;
    std::string translationPath_;
    std::optional<std::string> block_;
};

// The running program's FileVersion, or "00.00.00" when it has no version resource.
std::string GetAppVersion();
// The same for any program file.
std::string GetFileVersion(const std::string& fileName);

}  // namespace tw
