/*
 * Reads typed values from a byte buffer by position. Each Read method consumes a type byte and the
 * data that follows, then converts it to a C++ value. Every bounds check goes through take, which
 * either advances pos_ or records kStreamReadError. On failure a method returns false with error_
 * set, and pos_ may already have moved past the type byte. A copy of the reader keeps its own
 * position, which the loader uses to count records ahead.
 */
#include "breaklog/cluster_value_reader.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "lib/strings.h"

namespace tw {
namespace {

// Bytes are cast to unsigned char first, so bytes of 0x80 or more are not sign-extended. For
// example, 0x34 0x12 read as uint16_t gives 0x1234.
template <typename T>
T littleEndian(const char* data) {
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        value |= static_cast<T>(static_cast<T>(static_cast<unsigned char>(data[i])) << (8 * i));
    }
    return value;
}

// Uses 1 to 4 bytes depending on the code's range. For example, U+00E9 gives 0xC3 0xA9.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16LE to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(const char* data, size_t units) {
    std::string out;
    out.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        // A high surrogate followed by a low one combines into a single code. For example, D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        uint32_t code = littleEndian<uint16_t>(data + 2 * i);
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units) {
            const uint32_t low = littleEndian<uint16_t>(data + 2 * (i + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // Covers a high surrogate without a low one after it, and a low surrogate standing alone.
        if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
        appendUtf8(out, code);
    }
    return out;
}

}  // namespace

// The 10 bytes are a 64-bit mantissa with an explicit integer bit, then a 15-bit exponent and the
// sign bit. Values beyond double's range become infinity or underflow through ldexp.
double ExtendedToDouble(const unsigned char bytes[10]) {
    const uint64_t mantissa = littleEndian<uint64_t>(reinterpret_cast<const char*>(bytes));
    const unsigned signAndExponent = littleEndian<uint16_t>(reinterpret_cast<const char*>(bytes + 8));
    const bool negative = (signAndExponent & 0x8000) != 0;
    const int exponent = static_cast<int>(signAndExponent & 0x7FFF);
    double value = 0;
    if (exponent == 0x7FFF) {
        // With the exponent all ones, a mantissa of zero, ignoring its integer bit, means
        // infinity. Any other mantissa means NaN.
        value = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
    } else {
        // The mantissa carries its integer bit: value = mantissa * 2^(exponent - 16383 - 63).
        value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    }
    return negative ? -value : value;
}

bool ClusterValueReader::fail(const char* message) {
    error_ = message;
    return false;
}

bool ClusterValueReader::take(size_t count, const char*& data) {
    // Compared as count > size - pos_, so the check cannot overflow the way pos_ + count could.
    // pos_ never passes the size, because each advance is checked here or follows a successful
    // peek.
    if (count > bytes_.size() - pos_) return fail(kStreamReadError);
    data = bytes_.data() + pos_;
    pos_ += count;
    return true;
}

bool ClusterValueReader::ReadByte(uint8_t& value) {
    const char* data = nullptr;
    if (!take(1, data)) return false;
    value = static_cast<uint8_t>(*data);
    return true;
}

// Does not advance, so the caller can decide whether to consume the byte.
bool ClusterValueReader::PeekByte(uint8_t& value) {
    if (AtEnd()) return fail(kStreamReadError);
    value = static_cast<uint8_t>(bytes_[pos_]);
    return true;
}

// The length is a single byte, so a name holds at most 255 bytes.
bool ClusterValueReader::ReadName(std::string& name) {
    uint8_t length = 0;
    const char* data = nullptr;
    if (!ReadByte(length) || !take(length, data)) return false;
    name.assign(data, length);
    return true;
}

// Accepts four string forms. The short form has a 1-byte length, the others a 4-byte length, and
// the wide form is converted to UTF-8. Any other type byte fails.
bool ClusterValueReader::ReadString(std::string& value) {
    uint8_t type = 0;
    if (!ReadByte(type)) return false;
    const char* data = nullptr;
    switch (type) {
        case vaString: {
            return ReadName(value);
        }
        case vaLString:
        case vaUTF8String: {
            // This system's 8-bit strings are UTF-8, so both keep their bytes.
            if (!take(4, data)) return false;
            const uint32_t length = littleEndian<uint32_t>(data);
            if (!take(length, data)) return false;
            value.assign(data, length);
            return true;
        }
        case vaWString: {
            if (!take(4, data)) return false;
            const uint64_t units = littleEndian<uint32_t>(data);
            // The unit count is held in 64 bits, so doubling it cannot wrap. take rejects a length
            // longer than the remaining bytes.
            if (!take(static_cast<size_t>(units * 2), data)) return false;
            value = utf16ToUtf8(data, static_cast<size_t>(units));
            return true;
        }
        default:
            return fail(kInvalidPropertyValue);
    }
}

// Moves past the same string forms ReadString accepts, without copying or converting, so counting
// records ahead stays cheap.
bool ClusterValueReader::SkipString() {
    uint8_t type = 0;
    if (!ReadByte(type)) return false;
    const char* data = nullptr;
    switch (type) {
        case vaString: {
            uint8_t length = 0;
            return ReadByte(length) && take(length, data);
        }
        case vaLString:
        case vaUTF8String:
        case vaWString: {
            if (!take(4, data)) return false;
            const uint64_t length = littleEndian<uint32_t>(data) * uint64_t{type == vaWString ? 2u : 1u};
            return take(static_cast<size_t>(length), data);
        }
        default:
            return fail(kInvalidPropertyValue);
    }
}

// Sign-extends each width. For example, vaInt8 0xFF gives -1, and vaInt16 0x00 0x80 gives -32768.
bool ClusterValueReader::readIntegerData(uint8_t type, int64_t& value) {
    const char* data = nullptr;
    switch (type) {
        case vaInt8:
            if (!take(1, data)) return false;
            value = static_cast<int8_t>(*data);
            return true;
        case vaInt16:
            if (!take(2, data)) return false;
            value = static_cast<int16_t>(littleEndian<uint16_t>(data));
            return true;
        case vaInt32:
            if (!take(4, data)) return false;
            value = static_cast<int32_t>(littleEndian<uint32_t>(data));
            return true;
        default:
            return fail(kInvalidPropertyValue);
    }
}

bool ClusterValueReader::ReadInteger(int32_t& value) {
    uint8_t type = 0;
    int64_t wide = 0;
    if (!ReadByte(type) || !readIntegerData(type, wide)) return false;
    // The narrowing keeps every value, because readIntegerData reads at most 32 bits.
    value = static_cast<int32_t>(wide);
    return true;
}

// Accepts extended, double and 64-bit integer forms, and otherwise falls back to the integer
// forms. For example, vaInt8 with the byte 1 gives 1.0.
bool ClusterValueReader::ReadFloat(double& value) {
    uint8_t type = 0;
    if (!ReadByte(type)) return false;
    const char* data = nullptr;
    switch (type) {
        case vaExtended:
            if (!take(10, data)) return false;
            value = ExtendedToDouble(reinterpret_cast<const unsigned char*>(data));
            return true;
        case vaDouble: {
            if (!take(8, data)) return false;
            const uint64_t bits = littleEndian<uint64_t>(data);
            std::memcpy(&value, &bits, sizeof value);
            return true;
        }
        case vaInt64:
            if (!take(8, data)) return false;
            value = static_cast<double>(static_cast<int64_t>(littleEndian<uint64_t>(data)));
            return true;
        default: {
            int64_t whole = 0;
            if (!readIntegerData(type, whole)) return false;
            value = static_cast<double>(whole);
            return true;
        }
    }
}

bool ClusterValueReader::ReadIdent(std::string& name) {
    uint8_t type = 0;
    if (!ReadByte(type)) return false;
    if (type != vaIdent) return fail(kInvalidPropertyValue);
    return ReadName(name);
}

bool ClusterValueReader::ReadBoolean(bool& value) {
    uint8_t type = 0;
    // Peeks first, so a true or false marker is consumed here. Any other byte is left for
    // ReadIdent, which reads it again as its type byte.
    if (!PeekByte(type)) return false;
    if (type == vaFalse || type == vaTrue) {
        ++pos_;
        value = type == vaTrue;
        return true;
    }
    std::string name;
    if (!ReadIdent(name)) return false;
    // The identifiers True and False are matched without regard to case. Any other identifier
    // fails.
    if (SameText(name, "True")) {
        value = true;
    } else if (SameText(name, "False")) {
        value = false;
    } else {
        return fail(kInvalidPropertyValue);
    }
    return true;
}

}  // namespace tw
