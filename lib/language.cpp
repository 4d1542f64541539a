/*
 * Loads language files as IniFile objects and answers text lookups from them. LoadLanguage picks
 * the folder, turns the id text into the number LanguageId reports, and opens either the named
 * file with 1033.lng as a fallback or 1033.lng alone. GetText consults the main file, then the
 * fallback, then the caller's default, and loads the user's language first when nothing has been
 * loaded yet. FormatText expands the placeholders, and GetFormattedText and GetTextArg chain
 * lookup and expansion.
 */
#include "lib/language.h"

#include <charconv>
#include <filesystem>

#include "lib/files.h"
#include "lib/locale_id.h"
#include "lib/numbers.h"

namespace tw {
namespace {

constexpr std::string_view kEnglishFileName = "1033.lng";

// A missing or unreadable file gives an empty one: every lookup then falls through.
std::unique_ptr<IniFile> readLanguageFile(const std::string& path) {
    // The result of LoadFromFile is ignored, so the returned pointer is never null even when the
    // file is missing.
    auto file = std::make_unique<IniFile>();
    file->LoadFromFile(path);
    return file;
}

int languageIdOf(std::string_view text) {
    int id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must parse as an int: "1031" gives 1031, while "" or "10x" gives 1033.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? id
                                                                                     : kEnglishLanguageId;
}

// The id text becomes part of a file name: it must not lead out of the folder.
bool isPlainFileName(std::string_view name) {
    // The string_view is given length 2 so the zero byte is part of the search set; a plain C
    // string would stop before it and search only for '/'.
    return name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool isRegularFile(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

}  // namespace

void TVettLanguage::SetLanguageFolder(std::string_view folder) {
    // An empty folder clears the setting, so the next LoadLanguage falls back to the program
    // folder.
    languageFolder_ = folder.empty() ? std::string() : AddTrailingBackslash(folder);
}

void TVettLanguage::LoadLanguage(std::string_view languageIdText) {
    const std::string idText =
        languageIdText.empty() ? IntToText(GetDefaultUILanguage()) : std::string(languageIdText);
    if (languageFolder_.empty()) languageFolder_ = GetAppPath() + "language/";
    languageId_ = languageIdOf(idText);

    const std::string path = languageFolder_ + idText + ".lng";
    if (isPlainFileName(idText) && isRegularFile(path)) {
        textFile_ = readLanguageFile(path);
        // 1033 itself gets no fallback because it is the fallback; the check compares the id text,
        // not the parsed number.
        fallbackFile_ =
            idText == "1033" ? nullptr : readLanguageFile(languageFolder_ + std::string(kEnglishFileName));
    } else {
        // languageId_ has already been set from the requested id, so it keeps that id even though
        // English texts are loaded.
        textFile_ = readLanguageFile(languageFolder_ + std::string(kEnglishFileName));
        fallbackFile_ = nullptr;
    }
    languageName_ = textFile_->ReadString("Language", "Name", "");
}

std::string TVettLanguage::GetText(std::string_view key, std::string_view defaultText,
                                   std::string_view section) {
    // textFile_ is null only until the first load, because every load assigns a non-null file.
    if (textFile_ == nullptr) LoadLanguage();
    const std::string_view sectionName = section.empty() ? kCommonMessages : section;
    std::string text = textFile_->ReadString(sectionName, key, "");
    if (text.empty() && fallbackFile_ != nullptr) text = fallbackFile_->ReadString(sectionName, key, "");
    return text.empty() ? std::string(defaultText) : text;
}

std::string TVettLanguage::GetMessage(std::string_view key, std::string_view defaultText) {
    return GetText(key, defaultText, kCommonMessages);
}

std::string TVettLanguage::FormatText(std::string_view pattern, const std::vector<std::string>& args) {
    std::string result;
    result.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            result += pattern[i];
            continue;
        }
        const char next = pattern[i + 1];
        // Only one digit is read, so "%10" gives the first argument followed by "0". With args
        // {"a","b"}, "%1-%3 %%" becomes "a-%3 %".
        if (next >= '1' && next <= '9' && static_cast<size_t>(next - '0') <= args.size()) {
            result += args[next - '1'];
            ++i;
        } else if (next == '%') {
            result += '%';
            ++i;
        } else {
            result += '%';
        }
    }
    return result;
}

std::string TVettLanguage::GetFormattedText(std::string_view section, std::string_view key,
                                            std::string_view defaultText,
                                            const std::vector<std::string>& args) {
    return FormatText(GetText(key, defaultText, section), args);
}

std::string TVettLanguage::GetTextArg(std::string_view section, std::string_view key,
                                      std::string_view defaultText, std::string_view arg) {
    return GetFormattedText(section, key, defaultText, {std::string(arg)});
}

}  // namespace tw
