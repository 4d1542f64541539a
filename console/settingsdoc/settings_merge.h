#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/break_settings_elements.h"

// Saving a settings page: the fragments its bound controls give are gathered into
// one document and merged into the stored document, which keeps everything no
// control gathers (the permission groups, settings without a control) in place.
namespace tw {

// "<Root>", each fragment, "</Root>", each on a line ended by CR LF.
std::string GatheredDocument(const std::vector<std::string>& fragments);

// For each child C of the gathered root, in order: the stored root's first child
// named like C (without regard to case) takes C's text, or a child of that name is
// appended at the end of the stored root; each child M of C is merged the same way
// into that element (deeper levels are not). The stored document comes back in
// compact form: each top-level node on a line of its own, every line ended by CR
// LF. Nothing, with the reason in Error, when either text does not parse; a reason
// about the stored text begins with StoredName.
std::optional<std::string> MergeSettings(std::string_view gathered, std::string_view stored,
                                         std::string_view storedName, std::string* error = nullptr);

}  // namespace tw
