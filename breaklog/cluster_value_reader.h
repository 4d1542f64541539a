#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads the typed values of a table file: a type byte, then its data. Every length
// is checked against the bytes left before anything is taken, so a damaged file
// fails with a message instead of reading past its end or allocating wildly.
namespace tw {

inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kInvalidPropertyValue = "Invalid property value";

// Type bytes of the format.
enum ClusterValueType : uint8_t {
    vaNull = 0,  // ends a property list and a collection
    vaList = 1,  // opens a collection item
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,  // x87 80-bit
    vaString = 6,    // 1-byte length
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaLString = 12,  // 4-byte length
    vaCollection = 14,
    vaWString = 18,  // 4-byte length in UTF-16 units
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

class ClusterValueReader {
  public:
    explicit ClusterValueReader(std::string_view bytes) : bytes_(bytes) {}

    bool AtEnd() const { return pos_ >= bytes_.size(); }

    // Each read returns false and sets Error() when the value is not there.
    bool ReadString(std::string& value);  // types 6, 12, 18, 20
    // Steps over a string value without building it.
    bool SkipString();
    bool ReadInteger(int32_t& value);   // types 2, 3, 4
    bool ReadFloat(double& value);      // types 5, 21, 19, 2, 3, 4
    bool ReadIdent(std::string& name);  // type 7
    bool ReadBoolean(bool& value);      // types 8, 9, or 7 holding False or True
    // A length byte and that many characters, with no type byte (property names).
    bool ReadName(std::string& name);
    bool ReadByte(uint8_t& value);
    bool PeekByte(uint8_t& value);

    const std::string& Error() const { return error_; }

  private:
    bool fail(const char* message);
    // The next Count bytes, or a read error when fewer are left.
    bool take(size_t count, const char*& data);
    bool readIntegerData(uint8_t type, int64_t& value);

    std::string_view bytes_;
    size_t pos_ = 0;
    std::string error_;
};

// An x87 80-bit extended float (little-endian) as the nearest double.
double ExtendedToDouble(const unsigned char bytes[10]);

}  // namespace tw
