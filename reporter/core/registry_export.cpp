/*
 * Writes a registry key and its subkeys as text lines, recursing on each subkey with a backslash
 * and its name added to the path.
 */
#include "reporter/core/registry_export.h"

namespace tw {

bool ExportRegistryKey(TRootKey root, std::string_view keyPath, std::vector<std::string>& list) {
    list.push_back("[" + std::string(RootKeyShortNames[root]) + std::string(keyPath) + "]");
    TVettRegEdit registry;
    registry.RootKey = root;
    registry.Access = kRead;
    registry.SetKey(keyPath);

    std::vector<std::string> names;
    registry.GetValueNames({}, names);
    for (const std::string& name : names)
        list.push_back(name + "=" + VarToStr(registry.ReadValue(name, std::string())));

    bool result = true;
    registry.GetKeyNames({}, names);
    for (const std::string& subkey : names) {
        // After the first failed subkey the rest are skipped, yet the closing empty line is still
        // added.
        if (!result) break;
        result = ExportRegistryKey(root, std::string(keyPath) + "\\" + subkey, list);
    }
    list.push_back({});
    return result;
}

}  // namespace tw
