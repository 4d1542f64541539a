#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tw {

// The encryption of the pages of a report document: AES-256-GCM per page, under a
// key derived from the password by PBKDF2-HMAC-SHA256 with a salt of the document.
// A check value derived beside the key tells a wrong password from a damaged page.
class PageCipher {
  public:
    static constexpr uint32_t kIterations = 600000;
    // Iteration counts accepted from a file: a damaged or hostile count must not
    // keep the reader busy for hours.
    static constexpr uint32_t kMinIterations = 10000;
    static constexpr uint32_t kMaxIterations = 10000000;

    using Salt = std::array<uint8_t, 16>;
    using Check = std::array<uint8_t, 15>;

    static Salt NewSalt();

    PageCipher(std::string_view password, const Salt& salt, uint32_t iterations);
    ~PageCipher();
    PageCipher(const PageCipher&) = delete;
    PageCipher& operator=(const PageCipher&) = delete;

    const Check& check() const { return check_; }

    // Nonce, cipher text and tag. The page number is authenticated, so pages cannot
    // be swapped.
    std::vector<uint8_t> Seal(std::span<const uint8_t> page, uint32_t pageNumber) const;
    // Nothing when the page is damaged or was sealed under another key or number.
    std::optional<std::vector<uint8_t>> Open(std::span<const uint8_t> sealed, uint32_t pageNumber) const;

  private:
    std::array<uint8_t, 32> key_{};
    Check check_{};
};

}  // namespace tw
