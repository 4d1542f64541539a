/*
 * Recognises "browserevent:" addresses in any case and returns the text after the prefix, so
 * "BrowserEvent:1" gives "1"; other addresses give nullopt.
 */
#include "console/health/core/browser_event.h"

#include "lib/strings.h"

namespace tw {

std::optional<std::string> BrowserEvent(std::string_view address) {
    if (address.size() < kBrowserEventPrefix.size()) return std::nullopt;
    if (!SameText(address.substr(0, kBrowserEventPrefix.size()), kBrowserEventPrefix)) return std::nullopt;
    return std::string(address.substr(kBrowserEventPrefix.size()));
}

}  // namespace tw
