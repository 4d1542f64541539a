#include "reporter/core/md5_file.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/unique_fd.h"

namespace tw {
namespace {

// Large enough that the digest, not the reads, sets the pace.
constexpr size_t kReadSize = 1 << 20;

struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// The file opened for reading when it is a regular file; a pipe or device is
// never opened, and one swapped in after the check is not read.
platform::UniqueFd openRegularFile(const std::string& fileName) {
    struct stat before {};
    if (stat(fileName.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) return {};
    platform::UniqueFd fd(open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!fd.valid() || fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return {};
    posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd;
}

}  // namespace

std::optional<TMD5Digest> MD5File(const std::string& fileName) {
    const platform::UniqueFd fd = openRegularFile(fileName);
    if (!fd.valid()) return std::nullopt;
    const std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return std::nullopt;

    std::vector<unsigned char> buffer(kReadSize);
    const std::vector<unsigned char> zeros(kReadSize, 0);
    off_t at = 0;
    for (;;) {
        // A hole reads as zeros: they are hashed from memory, without making the
        // kernel fill page after page of a sparse file.
        const off_t data = lseek(fd.get(), at, SEEK_DATA);
        while (data > at) {
            const off_t length = std::min<off_t>(data - at, kReadSize);
            if (EVP_DigestUpdate(context.get(), zeros.data(), static_cast<size_t>(length)) != 1)
                return std::nullopt;
            at += length;
        }
        const ssize_t got = pread(fd.get(), buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        if (EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(got)) != 1)
            return std::nullopt;
        at += got;
    }
    TMD5Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != digest.size())
        return std::nullopt;
    return digest;
}

std::string MD5DigestToHex(const TMD5Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (uint8_t byte : digest) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

}  // namespace tw
