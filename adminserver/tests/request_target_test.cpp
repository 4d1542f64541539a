/*
 * Runs mapRequestTarget over tables of targets, each giving the expected verdict and, for served
 * ones, the decoded relative path. The groups cover served files, targets outside the areas,
 * traversal attempts, and malformed or non-absolute targets.
 */
#include "adminserver/request_target.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// RelativePath stays empty for every verdict but serve, since the mapping fills it only then.
struct TargetCase {
    std::string target;
    TargetVerdict verdict;
    std::string relativePath;  // for serve
};

// Lets a failing parameter be reported by its target text rather than as raw bytes.
void PrintTo(const TargetCase& c, std::ostream* out) {
    *out << '"' << c.target << '"';
}

class MapRequestTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(MapRequestTargetTest, GivesVerdictAndPath) {
    const TargetMapping mapping = mapRequestTarget(GetParam().target);
    EXPECT_EQ(mapping.verdict, GetParam().verdict);
    EXPECT_EQ(mapping.relativePath, GetParam().relativePath);
    // A reason must be given exactly when the target is not served.
    EXPECT_EQ(mapping.reason.empty(), GetParam().verdict == TargetVerdict::serve);
}

constexpr auto serve = TargetVerdict::serve;
constexpr auto notFound = TargetVerdict::notFound;
constexpr auto refused = TargetVerdict::refused;

// Served targets include a dropped query, a decoded space, an escaped letter in the area name, raw
// UTF-8 bytes, and names that start with dots but are not "." or "..".
INSTANTIATE_TEST_SUITE_P(Served, MapRequestTargetTest,
                         ::testing::Values(TargetCase{"/wren/links.htm", serve, "wren/links.htm"},
                                           TargetCase{"/install/ExSounds.cab", serve, "install/ExSounds.cab"},
                                           TargetCase{"/wren/img/logo.png", serve, "wren/img/logo.png"},
                                           TargetCase{"/wren/links.htm?lang=1033", serve, "wren/links.htm"},
                                           TargetCase{"/wren/My%20Page.htm", serve, "wren/My Page.htm"},
                                           TargetCase{"/%77ren/a.htm", serve, "wren/a.htm"},
                                           TargetCase{"/wren/caf%C3%A9.htm", serve, "wren/caf\xC3\xA9.htm"},
                                           TargetCase{"/wren/...htm", serve, "wren/...htm"},
                                           TargetCase{"/wren/.hidden", serve, "wren/.hidden"}));

// Wrong case, extra letters, no file part or a trailing '/' give sound targets that are not
// served, so notFound rather than refused.
INSTANTIATE_TEST_SUITE_P(
    OutsideTheAreas, MapRequestTargetTest,
    ::testing::Values(TargetCase{"/", notFound, ""}, TargetCase{"/etc/passwd", notFound, ""},
                      TargetCase{"/wren", notFound, ""}, TargetCase{"/wren/", notFound, ""},
                      TargetCase{"/wren/help/", notFound, ""}, TargetCase{"/wrenx/a.htm", notFound, ""},
                      TargetCase{"/WREN/a.htm", notFound, ""}, TargetCase{"/installer/a.cab", notFound, ""},
                      TargetCase{"/index.htm", notFound, ""}));

// Each spelling of a dot segment or separator, plain or percent-encoded in either case, is refused
// once its segment is decoded.
INSTANTIATE_TEST_SUITE_P(
    Traversal, MapRequestTargetTest,
    ::testing::Values(
        TargetCase{"/wren/../etc/passwd", refused, ""}, TargetCase{"/wren/..", refused, ""},
        TargetCase{"/wren/./links.htm", refused, ""}, TargetCase{"/../wren/a.htm", refused, ""},
        TargetCase{"/wren/%2e%2e/etc/passwd", refused, ""},
        TargetCase{"/wren/%2E%2E/etc/passwd", refused, ""}, TargetCase{"/wren/.%2e/x", refused, ""},
        TargetCase{"/wren/%2e/x", refused, ""}, TargetCase{"/wren/..%2fetc%2fpasswd", refused, ""},
        TargetCase{"/wren/a%2Fb.htm", refused, ""}, TargetCase{"/wren/..%5c..%5cwindows", refused, ""},
        TargetCase{"/wren/..\\..\\windows", refused, ""}, TargetCase{"/wren/a\\b.htm", refused, ""},
        // Decoded once only: %252e stays the text "%2e".
        TargetCase{"/wren/%252e%252e/x", serve, "wren/%2e%2e/x"}));

// Includes "//etc/passwd", whose empty first segment is refused, and a raw NUL that the
// length-taking string constructor keeps, beside truncated or non-hex escapes.
INSTANTIATE_TEST_SUITE_P(
    AbsoluteAndMalformed, MapRequestTargetTest,
    ::testing::Values(TargetCase{"", refused, ""}, TargetCase{"wren/a.htm", refused, ""},
                      TargetCase{"*", refused, ""}, TargetCase{"http://evil/wren/a.htm", refused, ""},
                      TargetCase{"//etc/passwd", refused, ""}, TargetCase{"/wren//etc/passwd", refused, ""},
                      TargetCase{"/wren/%2fetc/passwd", refused, ""},
                      TargetCase{"/wren/C:%5cboot.ini", refused, ""},
                      TargetCase{"/wren/a%00.htm", refused, ""},
                      TargetCase{std::string("/wren/a\0.htm", 12), refused, ""},
                      TargetCase{"/wren/a%0d%0aX: y", refused, ""}, TargetCase{"/wren/a\tb", refused, ""},
                      TargetCase{"/wren/a%7f", refused, ""}, TargetCase{"/wren/a%", refused, ""},
                      TargetCase{"/wren/a%4", refused, ""}, TargetCase{"/wren/a%zz", refused, ""},
                      TargetCase{"/wren/a%g0", refused, ""}));

}  // namespace
}  // namespace tw
