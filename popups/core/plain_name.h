#pragma once

#include <string_view>

namespace tw {

// True when Name can stand as one file name inside a folder the suite chose: not
// empty, at most 200 bytes, without '/', '\\', NUL or control characters, and
// without "..". Names that come from settings documents or actor files are checked
// with it before they become paths.
bool IsPlainName(std::string_view name);

}  // namespace tw
