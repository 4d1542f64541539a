#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/registry.h"

namespace tw {

// Appends the key KeyPath (beginning with a backslash) of Root and everything
// below it to List, depth first: per key the line "[" + the root's short name +
// KeyPath + "]", a line Name=value per value (read as text with an empty default:
// numbers in decimal, binary data as its length, anything unreadable as empty),
// the subkeys, then an empty line. A key that does not exist gives its header line
// and the empty line. The keys are only read, so a hive that may not be written
// (the machine hive) is exported too. False when a subkey's export failed.
bool ExportRegistryKey(TRootKey root, std::string_view keyPath, std::vector<std::string>& list);

}  // namespace tw
