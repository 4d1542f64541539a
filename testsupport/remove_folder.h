#pragma once

#include <string>

namespace tw::testing {

// Removes a folder with all it holds, as `rm -rf` would, going over it again while
// the programs at work in it change it meanwhile.
void RemoveFolder(const std::string& path);

}  // namespace tw::testing
