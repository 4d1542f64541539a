/*
 * Tests WmiPing. It must return -1 for targets that are not plain host names and for a remote
 * machine, and 0 for a local echo to the loopback address by number or by name.
 */
#include "reporter/core/icmp_ping.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace tw {
namespace {

bool icmpSocketsAllowed() {
    // An unprivileged datagram ICMP socket is tried first, then a raw one; if neither opens, the
    // loopback test is skipped instead of failing.
    for (int type : {SOCK_DGRAM, SOCK_RAW}) {
        const int fd = socket(AF_INET, type, IPPROTO_ICMP);
        if (fd >= 0) {
            close(fd);
            return true;
        }
    }
    return false;
}

TEST(WmiPing, RefusesATargetThatIsNotAPlainHostName) {
    // None of these may reach a resolver as anything but a name, nor a program at all.
    const std::string refused[] = {"",
                                   "-c",
                                   "--help",
                                   "-127.0.0.1",
                                   "127.0.0.1 -c 9",
                                   "127.0.0.1\n",
                                   "host\tname",
                                   std::string(300, 'a'),
                                   std::string("127.0.0.1\0x", 11)};
    for (const std::string& address : refused)
        EXPECT_EQ(WmiPing("", "", "", address), -1) << address;
}

TEST(WmiPing, OnlyThisMachineCanSendTheEcho) {
    // A non-empty machine gives -1 even when credentials are supplied.
    EXPECT_EQ(WmiPing("server01", "admin", "secret", "127.0.0.1"), -1);
}

TEST(WmiPing, TheLoopbackAddressAnswers) {
    if (!icmpSocketsAllowed()) GTEST_SKIP() << "no ICMP socket may be opened here";
    EXPECT_EQ(WmiPing("", "", "", "127.0.0.1"), 0);
    EXPECT_EQ(WmiPing("", "", "", "localhost"), 0);
}

}  // namespace
}  // namespace tw
