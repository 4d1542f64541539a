/*
 * Encrypts pages with OpenSSL. The constructor stretches the password with PBKDF2 into a 32-byte
 * master key and derives the AES key and the check value from it with HMAC, then wipes the master
 * key. Seal and Open each use a fresh AES-256-GCM context. A random 12-byte nonce goes in front of
 * the cipher text and a 16-byte tag after it, and the page number is authenticated as extra data.
 */
#include "print/document/page_cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace tw {

namespace {

// A sealed page is 12 + n + 16 bytes. Example: a page of 1000 bytes is sealed into 1028.
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext() {
    // The unique_ptr frees the context on every path, including when an exception is thrown.
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) throw std::bad_alloc();
    return context;
}

void randomBytes(uint8_t* bytes, size_t count) {
    // If the generator fails, the result is an exception, never an unset nonce or salt.
    if (RAND_bytes(bytes, static_cast<int>(count)) != 1) {
        throw std::runtime_error("The system's random number generator failed.");
    }
}

// One key from the master key for each use.
void deriveSubkey(const std::array<uint8_t, 32>& master, std::string_view purpose, uint8_t* out,
                  size_t size) {
    // HMAC-SHA256 gives 32 bytes. copy_n keeps the first `size` of them: all 32 for the key and 15
    // for the check. The two purpose strings give two different values from one master key.
    std::array<uint8_t, EVP_MAX_MD_SIZE> mac;
    unsigned int length = 0;
    HMAC(EVP_sha256(), master.data(), static_cast<int>(master.size()),
         reinterpret_cast<const uint8_t*>(purpose.data()), purpose.size(), mac.data(), &length);
    std::copy_n(mac.begin(), size, out);
    OPENSSL_cleanse(mac.data(), mac.size());
}

// The page number as 4 little-endian bytes, authenticated beside the cipher text.
std::array<uint8_t, 4> pageLabel(uint32_t pageNumber) {
    return {static_cast<uint8_t>(pageNumber), static_cast<uint8_t>(pageNumber >> 8),
            static_cast<uint8_t>(pageNumber >> 16), static_cast<uint8_t>(pageNumber >> 24)};
}

}  // namespace

PageCipher::Salt PageCipher::NewSalt() {
    Salt salt;
    randomBytes(salt.data(), salt.size());
    return salt;
}

PageCipher::PageCipher(std::string_view password, const Salt& salt, uint32_t iterations) {
    std::array<uint8_t, 32> master;
    // Iteration counts are cast to int. The file's count is kept at or below kMaxIterations before
    // it reaches this point.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(master.size()), master.data()) != 1) {
        throw std::runtime_error("The password key could not be derived.");
    }
    deriveSubkey(master, "report page key", key_.data(), key_.size());
    deriveSubkey(master, "report key check", check_.data(), check_.size());
    OPENSSL_cleanse(master.data(), master.size());
}

PageCipher::~PageCipher() {
    OPENSSL_cleanse(key_.data(), key_.size());
}

std::vector<uint8_t> PageCipher::Seal(std::span<const uint8_t> page, uint32_t pageNumber) const {
    std::vector<uint8_t> sealed(kNonceSize + page.size() + kTagSize);
    randomBytes(sealed.data(), kNonceSize);
    const auto label = pageLabel(pageNumber);
    CipherContext context = newContext();
    int length = 0;
    // The nonce is the first 12 bytes of the output buffer. The update with a null output feeds
    // the page label as authenticated data only.
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key_.data(), sealed.data()) != 1 ||
        EVP_EncryptUpdate(context.get(), nullptr, &length, label.data(), static_cast<int>(label.size())) !=
            1 ||
        EVP_EncryptUpdate(context.get(), sealed.data() + kNonceSize, &length, page.data(),
                          static_cast<int>(page.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), sealed.data() + kNonceSize + length, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                            sealed.data() + kNonceSize + page.size()) != 1) {
        throw std::runtime_error("The page could not be encrypted.");
    }
    return sealed;
}

std::optional<std::vector<uint8_t>> PageCipher::Open(std::span<const uint8_t> sealed,
                                                     uint32_t pageNumber) const {
    // Anything shorter than a nonce and a tag cannot be a sealed page.
    if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
    const size_t textSize = sealed.size() - kNonceSize - kTagSize;
    std::vector<uint8_t> page(textSize);
    std::array<uint8_t, kTagSize> tag;
    // The tag is copied out and set before the final call, which compares it.
    std::copy_n(sealed.end() - kTagSize, kTagSize, tag.begin());
    const auto label = pageLabel(pageNumber);
    CipherContext context = newContext();
    int length = 0;
    const bool opened =
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key_.data(), sealed.data()) == 1 &&
        EVP_DecryptUpdate(context.get(), nullptr, &length, label.data(), static_cast<int>(label.size())) ==
            1 &&
        EVP_DecryptUpdate(context.get(), page.data(), &length, sealed.data() + kNonceSize,
                          static_cast<int>(textSize)) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) ==
            1 &&
        EVP_DecryptFinal_ex(context.get(), page.data() + length, &length) == 1;
    if (!opened) return std::nullopt;
    return page;
}

}  // namespace tw
