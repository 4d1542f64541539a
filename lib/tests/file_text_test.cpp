/*
 * Checks whole-file reading and writing in the temp folder. ReadFileText returns an optional
 * string and can report an errno code through a pointer. WriteFileText replaces a file, sets its
 * mode, and on failure returns false with a message.
 */
#include "lib/file_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "lib/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(ReadFileText, ReadsAWholeFileWithinItsLimit) {
    const std::string path = GetTempFolder() + "text.bin";
    // The explicit length keeps the embedded NUL and CRLF, so the read must be byte for byte.
    const std::string bytes("line one\r\nzero\0byte\n", 20);
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(ReadFileText(path), bytes);
    EXPECT_EQ(ReadFileText(path, bytes.size()), bytes);
    int error = 0;
    // A limit equal to the size succeeds, and one byte less fails with EFBIG. So the limit is an
    // inclusive maximum.
    EXPECT_FALSE(ReadFileText(path, bytes.size() - 1, &error));
    EXPECT_EQ(error, EFBIG);
}

TEST(ReadFileText, SaysWhyItReadNothing) {
    const std::string folder = GetTempFolder();
    const std::string pipe = folder + "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path;
        int expected;
    } cases[] = {
        {folder + "missing.txt", ENOENT}, {folder, EISDIR}, {pipe, EISDIR},  // never waits for a writer
    };
    for (const auto& c : cases) {
        int error = 0;
        EXPECT_FALSE(ReadFileText(c.path, 1024, &error)) << c.path;
        EXPECT_EQ(error, c.expected) << c.path;
    }
    // An empty file reads as empty text, not as nothing.
    std::ofstream(folder + "empty.txt");
    EXPECT_EQ(ReadFileText(folder + "empty.txt"), "");
}

TEST(WriteFileText, ReplacesTheWholeFileWithItsModeOrSaysWhyNot) {
    const std::string path = GetTempFolder() + "written.txt";
    ASSERT_TRUE(WriteFileText(path, "old", 0600));
    const std::string_view parts[] = {"new ", "text"};
    // Writing over an existing file joins the parts and changes its mode from 0600 to 0640.
    ASSERT_TRUE(WriteFileText(path, parts, 0640));
    EXPECT_EQ(ReadFileText(path), "new text");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    std::string error;
    // The failed write into a missing folder sets a message and leaves the earlier file untouched.
    EXPECT_FALSE(WriteFileText(GetTempFolder() + "no such folder/file.txt", "text", 0600, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFileText(path), "new text");
}

}  // namespace
}  // namespace tw
