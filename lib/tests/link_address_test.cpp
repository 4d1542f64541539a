/*
 * Checks BuildLinkAddress, which turns a target and an optional mail subject into an address
 * according to the link type. Also checks PercentEncoded, which encodes the subject.
 */
#include "lib/link_address.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(LinkAddress, IsBuiltByLinkType) {
    const struct {
        TLinkType type;
        const char* target;
        const char* subject;
        const char* expected;
    } cases[] = {
        {ltCUSTOM, "example.test", "", ""},
        {ltHTTP, "example.test", "", "http://example.test"},
        {ltHTTP, "https://example.test/a", "", "https://example.test/a"},
        {ltHTTP, "HTTP://EXAMPLE.TEST", "", "HTTP://EXAMPLE.TEST"},
        {ltHTTP, "www.eighttrack.test", "",
         "www.eighttrack.test"},  // holds "htt", so it is taken as it stands
        {ltMAIL, "help@example.test", "", "mailto:help@example.test"},
        {ltMAIL, "help@example.test", "Break report", "mailto:help@example.test?subject=Break%20report"},
        {ltMAIL, "help@example.test", "a&b=c?d#e", "mailto:help@example.test?subject=a%26b%3Dc%3Fd%23e"},
        {ltMAIL, "help@example.test",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         "mailto:help@example.test?subject=Gr%C3%BC%C3%9Fe"},
        {ltFTP, "files.example.test", "", "ftp://files.example.test"},
        {ltNews, "news.example.test", "", "news://news.example.test"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildLinkAddress(c.type, c.target, c.subject), c.expected) << c.target << " " << c.subject;
    }
}

// Letters, digits and - . _ ~ pass through. Any other byte becomes % plus two upper-case hex
// digits, with a space written as %20 rather than +.
TEST(PercentEncoded, KeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(PercentEncoded("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(PercentEncoded(" %+/\n"), "%20%25%2B%2F%0A");
    EXPECT_EQ(PercentEncoded(""), "");
}

}  // namespace
}  // namespace tw
