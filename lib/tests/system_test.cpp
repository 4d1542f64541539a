/*
 * Compares the machine and user names reported by the library with gethostname and the password
 * entry for the effective user id.
 */
#include "lib/system.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace tw {
namespace {

TEST(SystemNames, AreThoseOfThisMachineAndUser) {
    char host[256] = {};
    // The buffer starts zeroed and one byte is held back, so the name always stays terminated.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(GetLocalComputerName(), host);
    const passwd* user = getpwuid(geteuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(GetLocalUserName(), user->pw_name);
    EXPECT_FALSE(GetLocalUserName().empty());
}

}  // namespace
}  // namespace tw
