/*
 * Recognises the kind of a page by the bytes at its start. IsPageStream is the check, and
 * DescribeForeignPage names what is there instead for the error message.
 */
#include "print/document/page_format.h"

#include <string_view>

#include "print/document/byte_text.h"

namespace tw {

bool IsPageStream(std::span<const uint8_t> page) {
    // Only the four leading bytes are compared.
    return HasTextAt(page, 0, "QPIC");
}

std::string DescribeForeignPage(std::span<const uint8_t> page) {
    // An enhanced metafile starts with its header record (type 1) holding " EMF" at 40.
    if (HasTextAt(page, 0, std::string_view("\x01\x00\x00\x00", 4)) && HasTextAt(page, 40, " EMF")) {
        return "a Windows enhanced metafile";
    }
    // Any one of these three leading patterns is taken as a Windows metafile.
    if (HasTextAt(page, 0, "\xD7\xCD\xC6\x9A") ||
        HasTextAt(page, 0, std::string_view("\x01\x00\x09\x00", 4)) ||
        HasTextAt(page, 0, std::string_view("\x02\x00\x09\x00", 4))) {
        return "a Windows metafile";
    }
    return "no page stream";
}

}  // namespace tw
