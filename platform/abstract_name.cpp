/*
 * Binds and looks up names in Linux's abstract Unix-socket namespace. abstractAddress builds the
 * address with a leading NUL, and bindAbstractName binds a small datagram socket to it.
 * abstractNameHolder asks the kernel through NETLINK_SOCK_DIAG for every Unix socket with its name
 * and owner uid, and holderIn picks out the entry bound at the name. The bind and the lookup are
 * separate calls with no shared state.
 */
#include "platform/abstract_name.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/unique_fd.h"

namespace tw::platform {
namespace {

// The length covers only the leading NUL and the name, because abstract names are not
// NUL-terminated and any extra bytes would count as part of the name. A 5-byte name gives
// offsetof(sun_path) + 6. Empty names are refused, as are names longer than sun_path minus one
// byte.
std::optional<sockaddr_un> abstractAddress(std::string_view name, socklen_t& length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.empty() || name.size() + 1 > sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path + 1, name.data(), name.size());  // a leading NUL: abstract
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

// The uid of the socket bound at Name, from one entry of the table; nothing when
// the entry is another socket.
std::optional<uid_t> holderIn(const nlmsghdr* header, std::string_view name) {
    const auto* socket = static_cast<const unix_diag_msg*>(NLMSG_DATA(header));
    // The attributes follow the fixed unix_diag_msg, and length is whatever remains of the message
    // after it.
    int length = static_cast<int>(header->nlmsg_len - NLMSG_LENGTH(sizeof *socket));
    bool named = false;
    std::optional<uid_t> uid;
    for (auto* attribute = reinterpret_cast<const rtattr*>(socket + 1); RTA_OK(attribute, length);
         attribute = RTA_NEXT(attribute, length)) {
        const auto* data = static_cast<const char*>(RTA_DATA(attribute));
        const std::size_t size = RTA_PAYLOAD(attribute);
        if (attribute->rta_type == UNIX_DIAG_NAME) {
            // The name attribute holds the raw address with its leading NUL, so it must be exactly
            // one byte longer than Name and match Name after that NUL.
            named = size == name.size() + 1 && data[0] == '\0' &&
                    std::memcmp(data + 1, name.data(), name.size()) == 0;
        } else if (attribute->rta_type == UNIX_DIAG_UID && size >= sizeof(std::uint32_t)) {
            std::uint32_t value = 0;
            // memcpy reads the value without relying on the attribute data being aligned for a
            // uint32_t.
            std::memcpy(&value, data, sizeof value);
            uid = value;
        }
    }
    if (!named) return std::nullopt;
    // A matching entry with no uid attribute yields (uid_t)-1, which abstractNameHolder counts as
    // this user.
    return uid.value_or(static_cast<uid_t>(-1));
}

}  // namespace

AbstractNameHolder abstractNameHolder(std::string_view name) {
    const UniqueFd table(socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (!table.valid()) return AbstractNameHolder::unknown;
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } query{};
    query.header.nlmsg_len = sizeof query;
    query.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    query.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    query.request.sdiag_family = AF_UNIX;
    // One dump request for Unix sockets in every state (all bits set), asking for each socket's
    // name and uid.
    query.request.udiag_states = ~0u;
    query.request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_UID;
    // A zeroed sockaddr_nl has nl_pid 0, which addresses the kernel.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (sendto(table.get(), &query, sizeof query, 0, reinterpret_cast<const sockaddr*>(&kernel),
               sizeof kernel) != static_cast<ssize_t>(sizeof query)) {
        return AbstractNameHolder::unknown;
    }
    // The dump can arrive over several datagrams of many messages, so reading goes on until
    // NLMSG_DONE.
    alignas(nlmsghdr) char buffer[32768];
    std::optional<uid_t> holder;
    for (;;) {
        ssize_t received = recv(table.get(), buffer, sizeof buffer, 0);
        // A recv interrupted by a signal is retried. End of data or any other error makes the
        // answer unknown.
        if (received < 0 && errno == EINTR) continue;
        if (received <= 0) return AbstractNameHolder::unknown;
        for (auto* header = reinterpret_cast<const nlmsghdr*>(buffer); NLMSG_OK(header, received);
             header = NLMSG_NEXT(header, received)) {
            if (header->nlmsg_type == NLMSG_DONE) {
                if (!holder) return AbstractNameHolder::nobody;
                // A kernel too old to tell the uid reports none: count it as ours
                // rather than run a second instance.
                return *holder == geteuid() || *holder == static_cast<uid_t>(-1)
                           ? AbstractNameHolder::thisUser
                           : AbstractNameHolder::otherUser;
            }
            // An error message from the kernel in place of the dump makes the answer unknown.
            if (header->nlmsg_type == NLMSG_ERROR) return AbstractNameHolder::unknown;
            // Only the first matching entry is kept. Later messages are still read so that the
            // loop reaches NLMSG_DONE.
            if (!holder) holder = holderIn(header, name);
        }
    }
}

int bindAbstractName(std::string_view name) {
    socklen_t length = 0;
    const auto address = abstractAddress(name, length);
    if (!address) {
        // A name that does not fit is reported before any socket is made.
        errno = ENAMETOOLONG;
        return -1;
    }
    UniqueFd fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!fd.valid()) return -1;
    // Nobody is meant to write to it: what arrives anyway takes little room.
    const int small = 1;
    // The kernel raises a requested receive buffer of 1 byte to its own minimum size.
    setsockopt(fd.get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // A name that is already held fails here with EADDRINUSE.
    if (bind(fd.get(), reinterpret_cast<const sockaddr*>(&*address), length) != 0) return -1;
    // From here on the caller owns the descriptor, and the name stays bound until the caller
    // closes it.
    return fd.release();
}

}  // namespace tw::platform
