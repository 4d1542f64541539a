/*
 * Hand-built table file bytes for the loader and writer tests. Each helper writes one value as a
 * leading marker byte, a length where one is needed, and the payload. TableFile holds the parts of
 * a small valid file as separate strings, so a test can replace or damage one part and join the
 * rest with Bytes(). oneItem wraps given property bytes into a one-item field collection.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Hand-made table file bytes for the loader and writer tests.
namespace tw::testing {

inline std::string bytes(std::initializer_list<int> values) {
    std::string out;
    // Each int is cast to char, so values above 255 keep only their low byte.
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// "06 04 52 ..." for failure messages.
inline std::string hex(std::string_view data) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : data) {
        if (!out.empty()) out += ' ';
        // High nibble first, then low: the byte 255 gives "FF".
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Writes the lowest byte first, count bytes in all. For example, 400 with count 4 gives 0x90 0x01
// 0x00 0x00.
inline std::string littleEndian(uint64_t value, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

inline std::string shortString(std::string_view text) {
    // Marker 6, then a one-byte length, then the text.
    return bytes({6, static_cast<int>(text.size())}) + std::string(text);
}
inline std::string longString(std::string_view text) {
    return bytes({12}) + littleEndian(text.size(), 4) + std::string(text);
}
inline std::string utf8String(std::string_view text) {
    return bytes({20}) + littleEndian(text.size(), 4) + std::string(text);
}
// ASCII text as UTF-16LE.
inline std::string wideString(std::string_view text) {
    // The length counts characters, not bytes. Each character is followed by a zero byte, which is
    // correct only for ASCII text.
    std::string out = bytes({18}) + littleEndian(text.size(), 4);
    for (char c : text)
        out += std::string{c, '\0'};
    return out;
}
inline std::string name(std::string_view text) {
    // Just a length byte and the text, with no marker; ident puts 7 in front of it.
    return bytes({static_cast<int>(text.size())}) + std::string(text);
}
inline std::string ident(std::string_view text) {
    return bytes({7}) + name(text);
}

// An x87 extended float.
inline std::string extended(double value) {
    if (value == 0) return std::string(10, '\0');
    int exponent = 0;
    // frexp gives a fraction in [0.5, 1). Scaling it by 2^64 yields a mantissa with its top bit
    // set, and the exponent is lowered by one to match. For 1.0, the fraction is 0.5 and the
    // exponent is 1, giving a mantissa of 0x8000000000000000 and an exponent field of 16383.
    const double fraction = std::frexp(std::fabs(value), &exponent);
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
    const int signAndExponent = (value < 0 ? 0x8000 : 0) | (exponent - 1 + 16383);
    return bytes({5}) + littleEndian(mantissa, 8) + littleEndian(static_cast<uint64_t>(signAndExponent), 2);
}
inline std::string doubleFloat(double value) {
    uint64_t bits = 0;
    // Copies the double's raw bits and writes them lowest byte first after marker 21.
    std::memcpy(&bits, &value, sizeof bits);
    return bytes({21}) + littleEndian(bits, 8);
}

// The values of a table file, each replaceable; bytes() joins them.
struct TableFile {
    std::string Magic = shortString("RQCL");
    std::string Version = extended(1.0);
    std::string Ignored = bytes({2, 0});
    std::string DataSetID = shortString("");
    // One field, Year, in column 0.
    std::string Fields =
        bytes({14, 1}) + name("FieldName") + shortString("Year") + name("FieldIndex") + bytes({2, 0, 0, 0});
    std::vector<std::string> Records = {shortString("2024|")};

    std::string Bytes() const {
        // The parts are joined in a fixed order, with the records last.
        std::string out = Magic + Version + Ignored + DataSetID + Fields;
        for (const std::string& record : Records)
            out += record;
        return out;
    }
};

// A collection of one item holding the given property bytes and FieldIndex 0.
inline std::string oneItem(const std::string& properties) {
    // The given properties come before FieldIndex, which is always column 0.
    return bytes({14, 1}) + properties + name("FieldIndex") + bytes({2, 0, 0, 0});
}

}  // namespace tw::testing
