/*
 * Maps a file name to a Content-Type by its last extension, compared to the table without case
 * through SameText, and falls back to application/octet-stream when there is no extension or it is
 * not in the table.
 */
#include "adminserver/content_type.h"

#include <utility>

#include "lib/strings.h"

namespace tw {

std::string_view contentTypeFor(std::string_view fileName) {
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {".htm", "text/html"},  {".html", "text/html"},
        {".css", "text/css"},   {".png", "image/png"},
        {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
        {".wav", "audio/wav"},  {".cab", "application/vnd.ms-cab-compressed"},
    };
    const size_t dot = fileName.rfind('.');
    const size_t slash = fileName.rfind('/');
    // A dot before the last slash belongs to a folder, so "docs.v2/readme" has no extension;
    // "a/b.tar.HTM" gives ".HTM", which matches ".htm" and so text/html.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        const std::string_view extension = fileName.substr(dot);
        for (const auto& [known, type] : kTypes) {
            if (SameText(extension, known)) return type;
        }
    }
    return "application/octet-stream";
}

}  // namespace tw
