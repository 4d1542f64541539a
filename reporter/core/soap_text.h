#pragma once

#include <string>
#include <string_view>

// Text of any bytes carried in an XML element and restored exactly. XML holds
// neither control characters other than TAB, LF and CR, nor bytes that are not
// UTF-8, nor U+FFFE and U+FFFF; each such byte travels as the private-use
// character U+F700 + byte. A character of that private-use range already in the
// text travels byte by byte the same way, so decoding gives back every byte. CR
// stays as it is here; the envelope writer sends it as a character reference so
// that no XML reader turns CR LF into LF.
namespace tw {

// Bytes to UTF-8 that an XML element may hold.
std::string EncodeSoapText(std::string_view bytes);
// The bytes an encoded text stands for.
std::string DecodeSoapText(std::string_view text);

}  // namespace tw
