/*
 * Turns raw text from hardware sources into values: whole numbers, trimmed one-value files, lines,
 * colon fields and udev database properties. UdevProperties reads one device's udev entry into a
 * map that UdevText then queries, decoding escaped values through DecodeUdevText. Bad or missing
 * input never throws here; it gives an empty string, an empty container or no value.
 */
#include "reporter/hardware/source_text.h"

#include <charconv>

#include "lib/strings.h"

namespace tw::hardware {
namespace {

// Trims, then needs from_chars to consume every remaining character: " 42 " gives 42, while
// "42kB", a blank text or an out-of-range value gives no value; a leading '-' parses only for a
// signed Number.
template <class Number>
std::optional<Number> parsed(std::string_view text, int base) {
    const std::string trimmed = Trim(text);
    std::string_view digits = trimmed;
    // Only base 16 drops a 0x or 0X prefix, and only when digits follow it: "0x1F" gives 31.
    if (base == 16 && digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    Number number{};
    const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
    if (status != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
    return number;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<int64_t> ParseInteger(std::string_view text, int base) {
    return parsed<int64_t>(text, base);
}

std::optional<uint64_t> ParseUnsigned(std::string_view text, int base) {
    return parsed<uint64_t>(text, base);
}

std::string ReadValue(const HardwareSources& sources, const std::string& path) {
    const std::optional<std::string> text = sources.ReadFile(path);
    return text ? Trim(*text) : std::string();
}

std::optional<int64_t> ReadInteger(const HardwareSources& sources, const std::string& path, int base) {
    return ParseInteger(ReadValue(sources, path), base);
}

// Splits on \n and drops one trailing \r, so CRLF text gives the same lines; a final line end adds
// no empty line, but "a\n\nb" keeps its empty middle one.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

// Splits at the first colon only, so values may hold colons; a line without one becomes a key with
// an empty value.
std::vector<std::pair<std::string, std::string>> ColonFields(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> fields;
    for (const std::string& line : Lines(text)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            fields.emplace_back(Trim(line), std::string());
            continue;
        }
        fields.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return fields;
}

std::map<std::string, std::string> UdevProperties(const HardwareSources& sources,
                                                  const std::string& deviceId) {
    std::map<std::string, std::string> properties;
    // A device id never names a folder: no separators, no climbing.
    if (deviceId.empty() || deviceId.find('/') != std::string::npos || deviceId.starts_with("."))
        return properties;
    const std::optional<std::string> text = sources.ReadFile("/run/udev/data/" + deviceId);
    if (!text) return properties;
    // "E:ID_MODEL=Disk" maps ID_MODEL to Disk; a repeated key keeps its last value.
    for (const std::string& line : Lines(*text)) {
        if (!line.starts_with("E:")) continue;
        const size_t equals = line.find('=', 2);
        if (equals == std::string::npos) continue;
        properties[line.substr(2, equals - 2)] = line.substr(equals + 1);
    }
    return properties;
}

std::string DecodeUdevText(std::string_view text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a full \xHH with two hex digits becomes one byte: "My\x20Disk" gives "My Disk", and
        // "\xZ1" is copied as written.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            const int high = hexDigit(text[i + 2]);
            const int low = hexDigit(text[i + 3]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 3;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

// Key_ENC, decoded, is tried before the plain Key; both are trimmed, and neither present gives an
// empty string.
std::string UdevText(const std::map<std::string, std::string>& properties, const std::string& key) {
    if (const auto encoded = properties.find(key + "_ENC"); encoded != properties.end())
        return Trim(DecodeUdevText(encoded->second));
    const auto plain = properties.find(key);
    return plain == properties.end() ? std::string() : Trim(plain->second);
}

}  // namespace tw::hardware
