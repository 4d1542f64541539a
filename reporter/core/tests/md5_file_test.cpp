/*
 * Tests MD5File and MD5DigestToHex on files written to the temporary folder. The cases cover fixed
 * text vectors, random contents of sizes around the read block checked against an in-memory
 * OpenSSL EVP digest, and a sparse file over 4 GiB. They also cover inputs that must give no
 * digest, a file still open for appending, and the hex formatting.
 */
#include "reporter/core/md5_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "lib/files.h"

namespace tw {
namespace {

std::string writeFile(const std::string& name, const std::string& content) {
    const std::string path = GetTempFolder() + name;
    // Every call with the same name overwrites one file, so the cases reuse it.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string hexOf(const std::string& path) {
    const auto digest = MD5File(path);
    return digest ? MD5DigestToHex(*digest) : "<none>";
}

TEST(MD5File, GivesTheDigestsOfRfc1321sTestSuite) {
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hexOf(writeFile("vector", c.text)), c.digest) << '"' << c.text << '"';
}

TEST(MD5File, ReadsFilesOfEverySizeWhole) {
    // Sizes around the read block, compared with a digest of the same bytes in memory.
    std::mt19937 random(5);
    // The sizes sit around 64, the MD5 block length, and around 1 MiB (1 << 20 = 1048576), and one
    // is just over 3 MiB.
    for (size_t size : {size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{(1 << 20) - 1}, size_t{1 << 20},
                        size_t{(1 << 20) + 1}, size_t{(3 << 20) + 7}}) {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        unsigned char expected[16];
        unsigned int length = 0;
        // This is a one-shot digest of the same bytes in memory; it fills 16 bytes.
        EVP_Digest(bytes.data(), bytes.size(), expected, &length, EVP_md5(), nullptr);
        const auto digest = MD5File(writeFile("sized", bytes));
        ASSERT_TRUE(digest) << size;
        EXPECT_TRUE(std::equal(digest->begin(), digest->end(), expected)) << size;
    }
}

TEST(MD5File, AFileLargerThan4GiBIsHashedWhole) {
    // Sparse: a start, a hole across the 4 GiB mark, and an end beyond it. The
    // digest was taken with md5sum of the same file.
    const std::string path = GetTempFolder() + "large.bin";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string start = "start of a large file";
    const std::string end = "end beyond 4 GiB";
    // The size is 4294967296 + 4096 = 4294971392 bytes, and the end text is written so that it
    // finishes exactly there.
    const off_t size = (off_t{1} << 32) + 4096;
    // Writes go only at the two offsets, so everything in between is a hole that reads as zeros.
    ASSERT_EQ(pwrite(fd, start.data(), start.size(), 0), static_cast<ssize_t>(start.size()));
    ASSERT_EQ(pwrite(fd, end.data(), end.size(), size - static_cast<off_t>(end.size())),
              static_cast<ssize_t>(end.size()));
    close(fd);
    EXPECT_EQ(hexOf(path), "f7253ae96c4a1f4e20bd408b236141c8");
    // The file is removed at once so the roughly 4 GiB of apparent size does not stay behind.
    unlink(path.c_str());
}

TEST(MD5File, GivesNoDigestForWhatItCannotRead) {
    // A digest of nothing would pass for the file's own in the report.
    const std::string unreadable = writeFile("secret", "text");
    // Mode 0 clears every permission bit.
    chmod(unreadable.c_str(), 0);
    const std::string fifo = GetTempFolder() + "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = GetTempFolder() + "missing";
    // Run as root the unreadable file can still be read.
    const bool root = geteuid() == 0;
    EXPECT_EQ(MD5File(unreadable).has_value(), root);
    EXPECT_FALSE(MD5File(missing));
    // A folder gives no digest.
    EXPECT_FALSE(MD5File(GetTempFolder()));
    EXPECT_FALSE(MD5File(fifo)) << "a pipe is never opened (and would block)";
}

TEST(MD5File, ReadsAFileAnotherProgramIsWriting) {
    const std::string path = writeFile("growing.log", "");
    std::ofstream writer(path, std::ios::binary | std::ios::app);
    // The flush puts "abc" on disk while the writer still holds the file open.
    writer << "abc" << std::flush;
    // The expected value equals the digest of "abc" in the vector table.
    EXPECT_EQ(hexOf(path), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5DigestToHex, WritesTwoLowerCaseDigitsPerByteInOrder) {
    TMD5Digest digest{};
    for (size_t i = 0; i < digest.size(); ++i)
        digest[i] = static_cast<uint8_t>(i * 17);
    EXPECT_EQ(MD5DigestToHex(digest), "00112233445566778899aabbccddeeff");
    digest.fill(0xAB);
    EXPECT_EQ(MD5DigestToHex(digest), "abababababababababababababababab");
}

}  // namespace
}  // namespace tw
