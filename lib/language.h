#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/ini_file.h"

// The texts of the user's interface language. Language files are named by their
// numeric language id ("1031.lng") in the program folder's language/ folder; the
// English file 1033.lng fills in every text another language lacks, and the
// caller's default fills in what both lack. Texts may hold the placeholders %1 to
// %9 and %% (see FormatText).
namespace tw {

inline constexpr std::string_view kCommonMessages = "CommonMessages";

class TVettLanguage {
  public:
    // The folder of the language files, with a trailing '/'; empty until a
    // language is loaded, when it becomes the program folder's language/ folder.
    const std::string& LanguageFolder() const { return languageFolder_; }
    void SetLanguageFolder(std::string_view folder);
    // The id of the loaded language (1033 when it was given as no number).
    int LanguageId() const { return languageId_; }
    // [Language] Name of the loaded file.
    const std::string& LanguageName() const { return languageName_; }
    // True while a language other than 1033 was found and 1033.lng fills its gaps.
    bool HasFallbackFile() const { return fallbackFile_ != nullptr; }

    // Loads the language of LanguageIdText ("1031"), the user's interface
    // language when it is empty. A language without a file loads 1033.lng and
    // keeps its own id; a missing 1033.lng leaves every lookup to its default.
    // Only a plain name inside the language folder is looked for: an id text
    // holding '/' (or a zero byte) has no file.
    void LoadLanguage(std::string_view languageIdText = {});

    // The text of Key in Section (CommonMessages when Section is empty): from the
    // language's file, else from 1033.lng, else Default. An empty value counts as
    // missing. Loads the user's language when none is loaded yet.
    std::string GetText(std::string_view key, std::string_view defaultText, std::string_view section = {});
    std::string GetMessage(std::string_view key, std::string_view defaultText);

    // Pattern with "%1" to "%9" replaced by the matching argument and "%%" by "%";
    // any other "%" (also a placeholder beyond the arguments) stays as it is.
    static std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);
    std::string GetFormattedText(std::string_view section, std::string_view key, std::string_view defaultText,
                                 const std::vector<std::string>& args);
    std::string GetTextArg(std::string_view section, std::string_view key, std::string_view defaultText,
                           std::string_view arg);

  private:
    std::string languageFolder_;
    int languageId_ = 0;
    std::string languageName_;
    std::unique_ptr<IniFile> textFile_;
    std::unique_ptr<IniFile> fallbackFile_;
};

}  // namespace tw
