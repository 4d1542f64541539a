#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "print/document/page_cipher.h"

namespace tw {

// The 264-byte info block of a report document file: the document's texts, its
// two flags, its date, and in the reserved bytes the parameters of its cipher.
class InfoBlock {
  public:
    static constexpr size_t kSize = 264;

    struct TextField {
        size_t offset;
        size_t capacity;  // characters after the length byte
    };
    static constexpr TextField kTitle{0, 30};
    static constexpr TextField kAuthor{31, 30};
    static constexpr TextField kSubject{72, 50};
    static constexpr TextField kComments{123, 50};
    static constexpr TextField kKeyWords{174, 50};

    // What the reserved bytes hold when the pages are encrypted.
    struct CipherHeader {
        uint32_t iterations = 0;
        PageCipher::Salt salt{};
        PageCipher::Check check{};
    };

    std::array<uint8_t, kSize>& bytes() { return bytes_; }
    const std::array<uint8_t, kSize>& bytes() const { return bytes_; }

    // Texts are UTF-8 here and Windows-1252 in the block; a longer text keeps its
    // first `capacity` characters.
    std::string text(TextField field) const;
    void setText(TextField field, std::string_view text);

    bool compressed() const { return bytes_[kCompressed] != 0; }
    void setCompressed(bool on) { bytes_[kCompressed] = on ? 1 : 0; }
    bool encrypted() const { return bytes_[kEncrypted] != 0; }
    void setEncrypted(bool on) { bytes_[kEncrypted] = on ? 1 : 0; }

    double fileDate() const;
    void setFileDate(double date);

    // True when the reserved bytes carry the cipher marker; a file written without
    // encryption has them zero.
    bool hasCipherHeader() const;
    CipherHeader cipherHeader() const;
    void setCipherHeader(const CipherHeader& header);
    void clearReserved();

  private:
    static constexpr size_t kCompressed = 62;
    static constexpr size_t kEncrypted = 63;
    static constexpr size_t kFileDate = 64;
    static constexpr size_t kReserved = 225;
    static constexpr size_t kReservedSize = 39;

    std::array<uint8_t, kSize> bytes_{};
};

}  // namespace tw
