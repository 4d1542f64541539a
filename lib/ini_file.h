#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

// A settings text of "[Section]" lines followed by "Key=Value" lines, held in
// memory. Every line is trimmed; a line beginning with ";" is a comment; blanks
// around section names, keys and values are dropped; lines before the first
// section and lines without "=" carry nothing. Section and key names are compared
// without regard to case (A to Z), and when one occurs twice the first one counts:
// a repeated section adds nothing, not even keys the first one lacks.
namespace tw {

class IniFile {
  public:
    // A larger file is not read: language and settings files are a few kilobytes.
    static constexpr size_t kMaxFileSize = 16 * 1024 * 1024;

    // Replaces what is held by the lines of Path. False, with nothing held, when it
    // cannot be read or is larger than kMaxFileSize.
    bool LoadFromFile(const std::string& path);
    // Replaces what is held by the lines of Text; a leading UTF-8 byte-order mark
    // is skipped.
    void LoadFromText(std::string_view text);

    // The value of Key in Section; Default when either is missing. A value that
    // is present but empty is returned empty.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

  private:
    using Values = std::unordered_map<std::string, std::string>;
    std::unordered_map<std::string, Values> sections_;
};

// Text with Key of Section set to Value, the way a settings file is updated: the
// first section of that name and its first line of that key (found as ReadString
// finds them) take the value in place, the key keeping its spelling; a missing
// key is added after the last key line of the section, a missing section at the
// end of the text. Every other line stays as it stands, and new lines end as the
// text's first line does (CR LF in a text without one). Line breaks in Value
// become blanks, so that a value never adds lines of its own.
std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value);

}  // namespace tw
