/*
 * Converts arbitrary bytes to UTF-8 text that an XML element can hold, and converts such text
 * back. EncodeSoapText walks the input one well-formed UTF-8 sequence at a time. It copies each
 * sequence that XML allows and is outside U+F700–U+F7FF. Every other byte becomes the private-use
 * character U+F700 plus that byte. DecodeSoapText walks the text the same way and turns each
 * character of that range back into its single byte. Both loops depend on sequenceAt returning 0
 * for anything that is not strict UTF-8.
 */
#include "reporter/core/soap_text.h"

#include <cstdint>

namespace tw {
namespace {

constexpr uint32_t kEscapeBase = 0xF700;  // U+F700 + byte stands for that byte

// A continuation byte has 10 as its top two bits, so it lies in 0x80 to 0xBF.
bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of Text and its code
// point; 0 when it is not one (RFC 3629: no overlong forms, no surrogates, nothing
// above U+10FFFF).
size_t sequenceAt(std::string_view text, uint32_t& codePoint) {
    // Bytes are read as unsigned so that comparisons with 0x80 and above hold where char is
    // signed. byte(0) is read unchecked, so Text must not be empty; both callers call only while
    // at < size.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    size_t length = 0;
    // These bounds limit the second byte. E0 and F0 raise the floor to refuse overlong forms, ED
    // lowers the ceiling to refuse surrogates, and F4 lowers it so nothing passes U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size check comes before byte(1) is read, so a sequence cut off by the end of the text
    // gives 0 instead of reading past it.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 1; i < length; ++i) {
        if (!continuation(byte(i))) return 0;
        // Example: C3 A9 starts from 0x03 and gives (0x03 << 6) | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    return length;
}

bool xmlMayHold(uint32_t codePoint) {
    if (codePoint < 0x20) return codePoint == '\t' || codePoint == '\n' || codePoint == '\r';
    return codePoint != 0xFFFE && codePoint != 0xFFFF;
}

bool escapeRange(uint32_t codePoint) {
    return codePoint >= kEscapeBase && codePoint <= kEscapeBase + 0xFF;
}

void appendEscape(std::string& out, unsigned char byte) {
    const uint32_t codePoint = kEscapeBase + byte;  // always three bytes of UTF-8
    // Example: byte 0x41 becomes U+F741, written as EF 9D 81; a lone 0xFF becomes EF 9F BF.
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
}

}  // namespace

std::string EncodeSoapText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t at = 0;
    while (at < bytes.size()) {
        uint32_t codePoint = 0;
        const size_t length = sequenceAt(bytes.substr(at), codePoint);
        // A character already in the escape range is escaped byte by byte as well; otherwise
        // decoding would collapse it into one byte.
        if (length > 0 && xmlMayHold(codePoint) && !escapeRange(codePoint)) {
            out.append(bytes.substr(at, length));
            at += length;
            continue;
        }
        // Byte by byte: the sequence's own bytes carry on as escapes or as text.
        appendEscape(out, static_cast<unsigned char>(bytes[at]));
        ++at;
    }
    return out;
}

std::string DecodeSoapText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        uint32_t codePoint = 0;
        const size_t length = sequenceAt(text.substr(at), codePoint);
        if (length > 0 && escapeRange(codePoint)) {
            out.push_back(static_cast<char>(codePoint - kEscapeBase));
            at += length;
        } else {
            // Bytes that are not well-formed UTF-8 are copied one at a time, so decoding text that
            // EncodeSoapText did not make still moves forward.
            const size_t step = length > 0 ? length : 1;
            out.append(text.substr(at, step));
            at += step;
        }
    }
    return out;
}

}  // namespace tw
