/*
 * Turns a request target into a path below one of the served areas. It splits the path at '/',
 * decodes each segment on its own with decodeSegment, and refuses anything that could climb out or
 * smuggle in separators. Segments are checked only as text; nothing here touches the disk.
 */
#include "adminserver/request_target.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace tw {
namespace {

// Compared exactly with the decoded first segment, so case matters: "WREN" is not served.
constexpr std::string_view kServedAreas[] = {"wren", "install"};

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

TargetMapping refusal(std::string reason) {
    return {TargetVerdict::refused, {}, std::move(reason)};
}

// One decoded segment, or the reason it is refused.
std::optional<std::string> decodeSegment(std::string_view raw, std::string& reason) {
    std::string decoded;
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '%') {
            // Both hex digits must lie inside the segment: in "a%4" the escape is at 1 and the
            // segment ends at 3, so it is refused.
            const bool complete = i + 2 < raw.size();
            const auto high = complete ? hexDigit(raw[i + 1]) : std::nullopt;
            const auto low = complete ? hexDigit(raw[i + 2]) : std::nullopt;
            if (!high || !low) {
                reason = "malformed percent escape";
                return std::nullopt;
            }
            c = static_cast<char>(*high * 16 + *low);
            i += 2;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            reason = "control character in the path";
            return std::nullopt;
        }
        if (c == '/' || c == '\\') {
            reason = "encoded or backslash separator in the path";
            return std::nullopt;
        }
        decoded += c;
    }
    // The dot check runs on the decoded text, so "%2e%2e" is refused like "..", while "..." or
    // ".hidden" pass.
    if (decoded == "." || decoded == "..") {
        reason = "\"" + decoded + "\" in the path";
        return std::nullopt;
    }
    return decoded;
}

}  // namespace

TargetMapping mapRequestTarget(std::string_view target) {
    // Everything from the first '?' on is the query and is ignored.
    const std::string_view path = target.substr(0, target.find('?'));
    if (path.empty() || path.front() != '/') return refusal("not an absolute path");

    std::vector<std::string> segments;
    std::string reason;
    for (size_t start = 1;;) {
        const size_t end = path.find('/', start);
        // When no '/' remains, end is npos and substr takes the rest of the path.
        const auto segment = decodeSegment(path.substr(start, end - start), reason);
        if (!segment) return refusal(reason);
        segments.push_back(*segment);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Only the last segment may be empty ("/wren/" names the folder itself).
    for (size_t i = 0; i + 1 < segments.size(); ++i) {
        if (segments[i].empty()) return refusal("empty segment in the path");
    }

    const bool served = std::ranges::find(kServedAreas, segments.front()) != std::end(kServedAreas);
    // The first segment must name an area and a second must follow: "/wren" yields one segment and
    // is notFound.
    if (!served || segments.size() < 2) return {TargetVerdict::notFound, {}, "outside the served areas"};
    if (segments.back().empty()) return {TargetVerdict::notFound, {}, "a folder"};

    std::string relativePath = segments.front();
    for (size_t i = 1; i < segments.size(); ++i)
        relativePath += "/" + segments[i];
    return {TargetVerdict::serve, std::move(relativePath), {}};
}

}  // namespace tw
