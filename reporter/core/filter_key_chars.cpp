/*
 * Builds the key in one pass; lower case is folded before the keep test, and bytes above 127 never
 * pass it.
 */
#include "reporter/core/filter_key_chars.h"

namespace tw {

std::string FilterKeyChars(std::string_view s) {
    std::string result;
    for (char c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          std::string_view(" &()-./").find(c) != std::string_view::npos;
        if (kept) result.push_back(c);
    }
    return result;
}

}  // namespace tw
