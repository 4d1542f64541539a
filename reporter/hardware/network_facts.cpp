/*
 * Builds the network facts: each interface listed in /sys/class/net other than loopback becomes an
 * adapter, given its addresses from InterfaceAddresses, its gateways from DefaultRoutes and DHCP
 * details from its lease file. The host and domain names come from the kernel host name and
 * resolv.conf. DefaultRoutes parses both kernel route tables and also feeds ConnectionTypeText.
 */
#include "reporter/hardware/network_facts.h"

#include <arpa/inet.h>

#include <algorithm>

#include "lib/strings.h"

namespace tw::hardware {
namespace {

constexpr int kLoopbackType = 772;
constexpr unsigned kRouteUp = 0x1;
constexpr unsigned kRouteGateway = 0x2;

// Runs of spaces and tabs yield no empty fields: "a  b\tc" gives a, b and c.
std::vector<std::string> fieldsOf(std::string_view line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (start < line.size()) {
        const size_t end = std::min(line.find_first_of(" \t", start), line.size());
        if (end > start) fields.emplace_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// /proc/net/route writes addresses as the hex of the 32-bit value in host order.
std::string ipv4OfRouteHex(std::string_view hex) {
    // Storing the parsed value straight into s_addr restores the bytes the kernel printed, so on a
    // little-endian machine "0101A8C0" prints as 192.168.1.1. A value wider than 32 bits gives an
    // empty string.
    const std::optional<uint64_t> value = ParseUnsigned(hex, 16);
    if (!value || *value > 0xFFFFFFFF) return {};
    in_addr address{};
    address.s_addr = static_cast<uint32_t>(*value);
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &address, text, sizeof text) ? text : "";
}

std::string ipv6OfHex(std::string_view hex) {
    // Each pair of hex digits is one byte in order, and inet_ntop then shortens: "fe80" followed
    // by 27 zeros and a 1 prints as "fe80::1".
    if (hex.size() != 32) return {};
    in6_addr address{};
    for (size_t i = 0; i < 16; ++i) {
        const std::optional<uint64_t> byte = ParseUnsigned(hex.substr(2 * i, 2), 16);
        if (!byte) return {};
        address.s6_addr[i] = static_cast<uint8_t>(*byte);
    }
    char text[INET6_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET6, &address, text, sizeof text) ? text : "";
}

std::string adapterTypeName(const HardwareSources& sources, const std::string& name, int type) {
    const std::string folder = "/sys/class/net/" + name;
    // The wireless and bridge folders win over the type number; an unreadable type arrives as 0
    // and gives "Unknown(0)".
    if (sources.Exists(folder + "/wireless") || sources.Exists(folder + "/phy80211")) return "Wireless";
    if (sources.Exists(folder + "/bridge")) return "Bridge";
    switch (type) {
        case 1:
            return "Ethernet";
        case 512:
            return "PPP";
        case 768:
        case 769:
        case 776:
        case 778:
        case 823:
        case 65534:
            return "Tunnel";
        default:
            return "Unknown(" + std::to_string(type) + ")";
    }
}

bool isNullMac(std::string_view mac) {
    // True for "00:00:00:00:00:00" and for an empty string alike.
    return mac.find_first_not_of("0:") == std::string_view::npos;
}

// The DHCP lease systemd-networkd keeps for an interface.
void readLease(const HardwareSources& sources, const std::string& name, NetworkAdapterFacts& adapter) {
    // The lease file is named by the interface index; its presence alone marks DHCP as on, and
    // each SERVER_ADDRESS line adds one server.
    const std::string index = ReadValue(sources, "/sys/class/net/" + name + "/ifindex");
    if (index.empty() || !ParseInteger(index)) return;
    const std::optional<std::string> lease = sources.ReadFile("/run/systemd/netif/leases/" + index);
    if (!lease) return;
    adapter.dhcpEnabled = true;
    for (const std::string& line : Lines(*lease)) {
        if (line.starts_with("SERVER_ADDRESS=")) adapter.dhcpServers.push_back(Trim(line.substr(15)));
    }
}

struct ResolverConfig {
    std::vector<std::string> nameServers;
    std::string domain;
    std::vector<std::string> search;
};

ResolverConfig parseResolvConf(std::string_view text) {
    ResolverConfig config;
    for (const std::string& line : Lines(text)) {
        const std::vector<std::string> fields = fieldsOf(line);
        // Lines with fewer than two fields and comment lines are skipped. Name servers accumulate
        // in order, while the last domain line and the last search line replace earlier ones.
        if (fields.size() < 2 || fields[0].starts_with("#") || fields[0].starts_with(";")) continue;
        if (fields[0] == "nameserver") config.nameServers.push_back(fields[1]);
        if (fields[0] == "domain") config.domain = fields[1];
        if (fields[0] == "search") config.search.assign(fields.begin() + 1, fields.end());
    }
    return config;
}

// A local caching resolver (127.0.0.53) stands for the servers it asks, which
// systemd-resolved lists beside it.
ResolverConfig readResolver(const HardwareSources& sources) {
    ResolverConfig config = parseResolvConf(sources.ReadFile("/etc/resolv.conf").value_or(""));
    const bool stubOnly =
        !config.nameServers.empty() &&
        std::ranges::all_of(config.nameServers, [](const std::string& s) { return s == "127.0.0.53"; });
    // The upstream list replaces the stub only when it is non-empty; domain and search stay as
    // /etc/resolv.conf gives them.
    if (stubOnly) {
        if (const std::optional<std::string> upstream =
                sources.ReadFile("/run/systemd/resolve/resolv.conf")) {
            const ResolverConfig resolved = parseResolvConf(*upstream);
            if (!resolved.nameServers.empty()) config.nameServers = resolved.nameServers;
        }
    }
    return config;
}

}  // namespace

std::vector<DefaultRoute> DefaultRoutes(const HardwareSources& sources) {
    std::vector<DefaultRoute> routes;
    const std::vector<std::string> ipv4 = Lines(sources.ReadFile("/proc/net/route").value_or(""));
    // Starts at 1 to skip the header line. A default route has an all-zero destination and mask
    // and must carry the up flag; its gateway is kept only with the gateway flag, else left empty.
    for (size_t i = 1; i < ipv4.size(); ++i) {
        const std::vector<std::string> fields = fieldsOf(ipv4[i]);
        if (fields.size() < 8 || fields[1] != "00000000" || fields[7] != "00000000") continue;
        const unsigned flags = static_cast<unsigned>(ParseUnsigned(fields[3], 16).value_or(0));
        if (!(flags & kRouteUp)) continue;
        routes.push_back({fields[0], (flags & kRouteGateway) ? ipv4OfRouteHex(fields[2]) : std::string()});
    }
    for (const std::string& line : Lines(sources.ReadFile("/proc/net/ipv6_route").value_or(""))) {
        const std::vector<std::string> fields = fieldsOf(line);
        // Only ::/0 routes count; those without a next hop ("::" or unparsable) or on lo are
        // dropped, so every IPv6 entry has a gateway.
        if (fields.size() < 10 || fields[0] != std::string(32, '0') || fields[1] != "00") continue;
        const std::string gateway = ipv6OfHex(fields[4]);
        if (gateway.empty() || gateway == "::" || fields[9] == "lo") continue;
        routes.push_back({fields[9], gateway});
    }
    return routes;
}

std::string ConnectionTypeText(const std::vector<DefaultRoute>& routes) {
    if (routes.empty()) return "Offline";
    const bool dialUp =
        std::ranges::any_of(routes, [](const DefaultRoute& r) { return r.interfaceName.starts_with("ppp"); });
    return dialUp ? "Modem" : "LAN";
}

NetworkFacts ReadNetwork(const HardwareSources& sources, Problems& problems) {
    NetworkFacts network;
    const std::vector<InterfaceAddress> addresses = sources.InterfaceAddresses();
    const std::vector<DefaultRoute> routes = DefaultRoutes(sources);
    const std::vector<std::string> names = sources.ListFolder("/sys/class/net");
    if (names.empty()) problems.push_back("no network interfaces in /sys/class/net");
    for (const std::string& name : names) {
        const std::string folder = "/sys/class/net/" + name;
        const int type = static_cast<int>(ReadInteger(sources, folder + "/type").value_or(0));
        // Interfaces of the loopback type get no adapter.
        if (type == kLoopbackType) continue;
        NetworkAdapterFacts adapter;
        adapter.name = name;
        adapter.physicalAddress = ReadValue(sources, folder + "/address");
        adapter.typeName = adapterTypeName(sources, name, type);
        for (const InterfaceAddress& address : addresses) {
            if (address.interfaceName == name) adapter.addresses.push_back(address.address);
        }
        for (const DefaultRoute& route : routes) {
            if (route.interfaceName == name && !route.gateway.empty())
                adapter.gateways.push_back(route.gateway);
        }
        readLease(sources, name, adapter);
        // Every adapter is kept, but only MAC addresses that are not all zeros enter
        // macAddressLines.
        if (!adapter.physicalAddress.empty() && !isNullMac(adapter.physicalAddress))
            network.macAddressLines.push_back(name + "=" + adapter.physicalAddress);
        for (const std::string& address : adapter.addresses)
            network.ipAddressLines.push_back(name + "=" + address);
        network.adapters.push_back(std::move(adapter));
    }

    const std::string hostName = ReadValue(sources, "/proc/sys/kernel/hostname");
    const size_t dot = hostName.find('.');
    // "box.example.org" gives host "box" and domain "example.org"; without a dot the whole name is
    // the host and resolv.conf supplies the domain.
    network.hostName = hostName.substr(0, dot);
    const ResolverConfig resolver = readResolver(sources);
    network.domainName = dot == std::string::npos ? resolver.domain : hostName.substr(dot + 1);
    // The first search domain, else the domain name.
    network.primaryDnsSuffix = resolver.search.empty() ? network.domainName : resolver.search.front();
    network.dnsServers = resolver.nameServers;
    return network;
}

}  // namespace tw::hardware
