#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// A zoom typed into the zoom list, such as "135" or "135%"; nothing when the text
// is no whole number. The result is kept within the zoom's limits.
std::optional<unsigned> ParseZoomText(std::string_view text);

// The zoom list's text for a zoom: "135%".
std::string ZoomText(unsigned percent);

// The zoom tool's step: in by 10 below 250 %, out by 10 above 10 %, else no change.
unsigned ZoomToolStep(unsigned percent, bool zoomIn);

}  // namespace tw
