/*
 * Reads and edits INI-style settings text. LoadFromText splits the text into trimmed lines and
 * fills a map from lower-cased section names to maps of lower-cased keys; try_emplace keeps the
 * first occurrence of each. ReadString normalizes its arguments the same way before looking them
 * up. WithIniValue works on the raw text instead of the map: it applies the same trimming, comment
 * and first-section rules so that an edit lands on the entry ReadString would return, and it
 * splices one line into text that is otherwise copied unchanged.
 */
#include "lib/ini_file.h"

#include <algorithm>

#include "lib/file_text.h"
#include "lib/strings.h"

namespace tw {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isSectionLine(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// Only the first line feed decides. A bare LF is chosen when the byte before it is not CR or when
// it is the first byte; otherwise CR LF is chosen, which is also the result when the text has no
// line feed at all.
std::string_view lineEndOf(std::string_view text) {
    const size_t feed = text.find('\n');
    return feed != std::string_view::npos && (feed == 0 || text[feed - 1] != '\r') ? "\n" : "\r\n";
}

std::string singleLine(std::string_view value) {
    std::string line(value);
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return line;
}

}  // namespace

bool IniFile::LoadFromFile(const std::string& path) {
    sections_.clear();
    const std::optional<std::string> text = ReadFileText(path, kMaxFileSize);
    if (!text) return false;
    LoadFromText(*text);
    return true;
}

void IniFile::LoadFromText(std::string_view text) {
    sections_.clear();
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    Values* current = nullptr;  // null before the first section and inside a repeated one
    size_t start = 0;
    // The "<=" makes sure a last line without a trailing '\n' is read. A text ending in '\n' gets
    // one extra empty pass, and the loop stops when start moves past the end.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (isSectionLine(line)) {
            const auto [entry, added] =
                sections_.try_emplace(LowerCase(Trim(line.substr(1, line.size() - 2))));
            // A repeated section finds the existing entry with added false; current becomes null,
            // so its keys are skipped rather than merged.
            current = added ? &entry->second : nullptr;
            continue;
        }
        const size_t equals = line.find('=');
        if (current == nullptr || equals == std::string::npos) continue;
        // The split is at the first "=", so a value may itself contain "="; try_emplace keeps the
        // first value of a repeated key.
        current->try_emplace(LowerCase(Trim(line.substr(0, equals))), Trim(line.substr(equals + 1)));
    }
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const auto values = sections_.find(LowerCase(Trim(section)));
    if (values == sections_.end()) return std::string(defaultValue);
    const auto value = values->second.find(LowerCase(Trim(key)));
    return value == values->second.end() ? std::string(defaultValue) : value->second;
}

std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value) {
    const std::string wantedSection = LowerCase(Trim(section));
    const std::string wantedKey = LowerCase(Trim(key));
    // Used only for a newly added line, where the key is written trimmed but with the caller's
    // spelling.
    const std::string keyLine = Trim(key) + "=" + singleLine(value);
    const std::string_view lineEnd = lineEndOf(text);

    bool inSection = false;
    size_t insertAt = std::string_view::npos;  // after the section's last key line
    size_t start = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // Unlike the reader, this loop uses "<", so a trailing empty line is never visited.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Clamped so a last line without '\n' gives an insertion point at the end of the text.
        const size_t next = std::min(end + 1, text.size());
        const std::string_view raw = text.substr(start, end - start);
        const std::string line = Trim(raw);
        const size_t lineStart = start;
        start = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (isSectionLine(line)) {
            // Reaching the next section header ends the search, and the key is inserted at
            // insertAt.
            if (inSection) break;
            // Only the first section of the name counts, as for the reader.
            if (insertAt == std::string_view::npos &&
                LowerCase(Trim(line.substr(1, line.size() - 2))) == wantedSection) {
                inSection = true;
                insertAt = next;
            }
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos) continue;
        const std::string foundKey = Trim(line.substr(0, equals));
        if (LowerCase(foundKey) == wantedKey) {
            // The key keeps its own spelling.
            const bool carriageReturn = raw.ends_with('\r');
            // text.substr(end) begins at the line's '\n', so the line break is kept. For example,
            // "[A]\r\nx=1\r\n" with x set to 2 gives "[A]\r\nx=2\r\n".
            return std::string(text.substr(0, lineStart)) + foundKey + "=" + singleLine(value) +
                   (carriageReturn ? "\r" : "") + std::string(text.substr(end));
        }
        // Every key line of the section, whatever its key, moves the insertion point; blank and
        // comment lines do not, so a new key goes before a trailing blank line.
        insertAt = next;
    }

    std::string result;
    // No matching section was found, so the section and the key are appended, with a line end
    // added first when the text does not end with one.
    if (insertAt == std::string_view::npos) {
        result = text;
        if (!result.empty() && result.back() != '\n') result += lineEnd;
        result += "[" + Trim(section) + "]";
        result += lineEnd;
        result += keyLine;
        result += lineEnd;
        return result;
    }
    result = text.substr(0, insertAt);
    // insertAt equals the text size when the section's last key line has no '\n', so a line end is
    // added before the new key.
    if (!result.empty() && result.back() != '\n') result += lineEnd;
    result += keyLine;
    result += lineEnd;
    result += text.substr(insertAt);
    return result;
}

}  // namespace tw
