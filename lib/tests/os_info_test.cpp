/*
 * Checks OsVersionText, which builds a system description from os-release text and a kernel
 * release. Also checks GetOsVersionText on the running machine.
 */
#include "lib/os_info.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(OsVersionText, NamesTheDistributionAndKernel) {
    struct Case {
        const char* osRelease;
        const char* kernel;
        const char* expected;
    };
    // PRETTY_NAME wins; otherwise NAME and VERSION are joined. Quotes of either kind and backslash
    // escapes are removed, and comments and surrounding spaces are ignored. 'Linux' is used when
    // no name is found, and an empty kernel drops the kernel suffix.
    const Case cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "6.1.0-18-amd64",
         "Debian GNU/Linux 12 (bookworm) (Kernel: 6.1.0-18-amd64)"},
        {"PRETTY_NAME='Single quoted'\n", "5.10", "Single quoted (Kernel: 5.10)"},
        {"PRETTY_NAME=\"Say \\\"hi\\\"\"\n", "", "Say \"hi\""},
        {"NAME=Fedora\nVERSION=\"39 (Workstation)\"\n", "6.5", "Fedora 39 (Workstation) (Kernel: 6.5)"},
        {"# comment\n  PRETTY_NAME=Unquoted  \n", "1", "Unquoted (Kernel: 1)"},
        {"PRETTY_NAME_EXTRA=x\n", "6.0", "Linux (Kernel: 6.0)"},
        {"", "", "Linux"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OsVersionText(c.osRelease, c.kernel), c.expected) << c.osRelease;
}

TEST(OsVersionText, DescribesThisMachine) {
    const std::string text = GetOsVersionText();
    // Only the kernel suffix is checked, since the name differs from machine to machine.
    EXPECT_NE(text.find(" (Kernel: "), std::string::npos) << text;
}

}  // namespace
}  // namespace tw
