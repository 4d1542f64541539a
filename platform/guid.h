#pragma once

#include <string>

namespace tw::platform {

// A new random GUID as 36 upper-case hexadecimal characters with hyphens, no braces.
std::string newGuid();

}  // namespace tw::platform
