/*
 * Checks whether a name can serve as one path component under the length, separator,
 * control-character and ".." rules.
 */
#include "popups/core/plain_name.h"

namespace tw {

bool IsPlainName(std::string_view name) {
    constexpr size_t kMaxLength = 200;
    if (name.empty() || name.size() > kMaxLength || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace tw
