/*
 * Turns zoom text into percentages and back, and steps the zoom tool; parsed values are kept in
 * range by ClampZoom.
 */
#include "print/desktop/core/preview_zoom.h"

#include <charconv>

#include "lib/strings.h"
#include "print/desktop/core/preview_geometry.h"
#include "print/engine/print_misc.h"

namespace tw {
namespace {

constexpr unsigned kZoomStep = 10;
constexpr unsigned kZoomInLimit = 250;
constexpr unsigned kZoomOutLimit = 10;

}  // namespace

std::optional<unsigned> ParseZoomText(std::string_view text) {
    // Trimmed again after dropping the trailing "%", so " 135 % " becomes "135"; from_chars takes
    // no spaces.
    const std::string number = Trim(RemoveTrailingDelimiter("%", Trim(text)));
    long long value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    // Trailing text ("12.5") or overflow gives nothing; "-20" parses and clamps to 1.
    if (number.empty() || error != std::errc() || stop != end) return std::nullopt;
    return ClampZoom(value);
}

std::string ZoomText(unsigned percent) {
    return std::to_string(percent) + "%";
}

unsigned ZoomToolStep(unsigned percent, bool zoomIn) {
    if (zoomIn && percent < kZoomInLimit) return percent + kZoomStep;
    if (!zoomIn && percent > kZoomOutLimit) return percent - kZoomStep;
    return percent;
}

}  // namespace tw
