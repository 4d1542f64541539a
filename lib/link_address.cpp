/*
 * Builds hyperlink addresses by putting the scheme of each TLinkType in front of the target, and
 * percent-encodes mail subjects byte by byte.
 */
#include "lib/link_address.h"

#include "lib/strings.h"

namespace tw {
namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string PercentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            // The high nibble comes first and the low nibble second: a blank (0x20) becomes "%20".
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string BuildLinkAddress(TLinkType type, std::string_view target, std::string_view mailSubject) {
    const std::string text(target);
    switch (type) {
        case ltHTTP:
            return LowerCase(text).find("htt") != std::string::npos ? text : "http://" + text;
        case ltMAIL:
            // Only the subject is encoded; the target address is inserted unchanged.
            return "mailto:" + text + (mailSubject.empty() ? "" : "?subject=" + PercentEncoded(mailSubject));
        case ltFTP:
            return "ftp://" + text;
        case ltNews:
            return "news://" + text;
        case ltCUSTOM:
            break;
    }
    // Reached for ltCUSTOM and for any value outside the enumerators.
    return {};
}

}  // namespace tw
