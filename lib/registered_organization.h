#pragma once

#include <string>
#include <string_view>

namespace tw {

// The organisation this installation is registered to: the machine hive's value
// RegisteredOrganization under SOFTWARE\Microsoft\Windows NT\CurrentVersion (an
// installer writes it); when that is missing or empty, RegisteredOwner beside it;
// when that is missing or empty too, Default.
std::string GetRegisteredOrganization(std::string_view defaultValue = {});

}  // namespace tw
