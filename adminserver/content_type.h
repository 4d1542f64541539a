#pragma once

#include <string_view>

namespace tw {

// The Content-Type for a served file, by its extension compared without case
// (pages made on Windows often come as PAGE.HTM); application/octet-stream for
// anything else.
std::string_view contentTypeFor(std::string_view fileName);

}  // namespace tw
