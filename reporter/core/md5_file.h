#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The MD5 message digest (RFC 1321) of a whole file, as the report lists it.
namespace tw {

using TMD5Digest = std::array<uint8_t, 16>;

// The digest of the file's contents, read in one pass whatever its size. Nothing
// when it is not a regular file (a pipe or device is never opened), cannot be
// opened or a read fails: a digest of part of a file, or of nothing, would pass
// for the file's own.
std::optional<TMD5Digest> MD5File(const std::string& fileName);

// 32 lower-case hexadecimal digits, two per byte in digest order.
std::string MD5DigestToHex(const TMD5Digest& digest);

}  // namespace tw
