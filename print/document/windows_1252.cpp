#include "print/document/windows_1252.h"

#include <QList>
#include <QString>
#include <array>

namespace tw {

namespace {

// The characters of bytes 0x80..0x9F; the five bytes the code page leaves unused
// stand for the control characters of the same number, as Windows reads them.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char toByte(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<char>(character);
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == character) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view text) {
    std::string bytes;
    for (char32_t character : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4()) {
        bytes += toByte(character);
    }
    return bytes;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    QString text;
    for (char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        text += QChar(value >= 0x80 && value < 0xA0 ? kHighControls[value - 0x80] : char16_t{value});
    }
    return text.toStdString();
}

}  // namespace tw
