#pragma once

#include <string>
#include <string_view>

namespace tw {

// S upper-cased (A to Z), keeping only the blank, "&", "(", ")", "-", ".", "/",
// the digits and the letters; every other byte is dropped. "Intel(R) Core_2"
// gives "INTEL(R) CORE2".
std::string FilterKeyChars(std::string_view s);

}  // namespace tw
