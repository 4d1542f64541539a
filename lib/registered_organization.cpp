/*
 * Reads the registered organisation read-only through TVettRegEdit, trying the organisation value,
 * then the owner value, then the caller's default.
 */
#include "lib/registered_organization.h"

#include "lib/registry.h"

namespace tw {

std::string GetRegisteredOrganization(std::string_view defaultValue) {
    TVettRegEdit registry;
    registry.RootKey = hkLocalMachine;
    registry.Access = kRead;
    registry.SetKey("Software\\Microsoft\\Windows NT\\CurrentVersion");
    for (const char* name : {"RegisteredOrganization", "RegisteredOwner"}) {
        // The empty-text default makes a missing value read as empty, so the loop moves on.
        const std::string value = VarToStr(registry.ReadValue(name, std::string()));
        if (!value.empty()) return value;
    }
    return std::string(defaultValue);
}

}  // namespace tw
