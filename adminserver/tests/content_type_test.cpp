/*
 * Checks that contentTypeFor picks the type by file extension, whatever its case.
 */
#include "adminserver/content_type.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tw {
namespace {

TEST(ContentTypeTest, ByExtensionWithoutCase) {
    // The cases expect only the last extension of the last segment to count: "notes.htm.bak" and
    // "old.htm/page" fall back to octet-stream, while a name that is only ".htm" is HTML.
    const std::pair<std::string, std::string> cases[] = {
        {"wren/links.htm", "text/html"},
        {"wren/LINKS.HTM", "text/html"},
        {"wren/index.html", "text/html"},
        {"wren/help.css", "text/css"},
        {"wren/logo.png", "image/png"},
        {"wren/photo.jpg", "image/jpeg"},
        {"wren/photo.JPEG", "image/jpeg"},
        {"install/ExSounds.cab", "application/vnd.ms-cab-compressed"},
        {"install/ex1.wav", "audio/wav"},
        {"install/setup.exe", "application/octet-stream"},
        {"install/README", "application/octet-stream"},
        {"install/notes.htm.bak", "application/octet-stream"},
        {"wren/old.htm/page", "application/octet-stream"},
        {"wren/.htm", "text/html"},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(contentTypeFor(name), type) << name;
}

}  // namespace
}  // namespace tw
