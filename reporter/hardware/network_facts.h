#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reporter/hardware/audit_facts.h"
#include "reporter/hardware/source_text.h"

// The network adapters with their addresses, gateways and DHCP servers, and the
// computer's names and name servers.
namespace tw::hardware {

struct DefaultRoute {
    std::string interfaceName;
    std::string gateway;
};

// The default routes of /proc/net/route and /proc/net/ipv6_route.
std::vector<DefaultRoute> DefaultRoutes(const HardwareSources& sources);

// "LAN", "Modem" (a dial-up link carries the default route) or "Offline".
std::string ConnectionTypeText(const std::vector<DefaultRoute>& routes);

NetworkFacts ReadNetwork(const HardwareSources& sources, Problems& problems);

}  // namespace tw::hardware
