#include "lib/ini_file.h"

#include "lib/file_text.h"
#include "lib/strings.h"

namespace tw {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isSectionLine(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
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
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (isSectionLine(line)) {
            const auto [entry, added] =
                sections_.try_emplace(LowerCase(Trim(line.substr(1, line.size() - 2))));
            current = added ? &entry->second : nullptr;
            continue;
        }
        const size_t equals = line.find('=');
        if (current == nullptr || equals == std::string::npos) continue;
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

}  // namespace tw
