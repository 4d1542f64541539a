#include "print/document/page_format.h"

#include <algorithm>
#include <string_view>

namespace tw {

namespace {

bool startsWith(std::span<const uint8_t> bytes, size_t offset, std::string_view text) {
    return bytes.size() >= offset + text.size() &&
           std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

}  // namespace

bool IsPageStream(std::span<const uint8_t> page) {
    return startsWith(page, 0, "QPIC");
}

std::string DescribeForeignPage(std::span<const uint8_t> page) {
    // An enhanced metafile starts with its header record (type 1) holding " EMF" at 40.
    if (startsWith(page, 0, std::string_view("\x01\x00\x00\x00", 4)) && startsWith(page, 40, " EMF")) {
        return "a Windows enhanced metafile";
    }
    if (startsWith(page, 0, "\xD7\xCD\xC6\x9A") ||
        startsWith(page, 0, std::string_view("\x01\x00\x09\x00", 4)) ||
        startsWith(page, 0, std::string_view("\x02\x00\x09\x00", 4))) {
        return "a Windows metafile";
    }
    return "no page stream";
}

}  // namespace tw
