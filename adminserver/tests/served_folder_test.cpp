/*
 * Checks that ServedFolder, once opened on a folder, opens relative paths inside it and reports
 * each as opened with an fd and size, or as outsideFolder, missing or unreadable. Each test
 * rebuilds a fresh tree in which www/ is served and secret.txt and outside/ lie beside it. Links
 * are made after SetUp has opened the folder, so the tests also show that links are resolved when
 * openFile is called.
 */
#include "adminserver/served_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "lib/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// www/ is served; secret.txt lies beside it, outside.
class ServedFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = GetTempFolder() + "served";
        www_ = base_ + "/www";
        // Clears the whole tree, so links, pipes or locked files left by an earlier test cannot
        // change this one.
        fs::remove_all(base_);
        fs::create_directories(www_ + "/wren/sub");
        fs::create_directories(base_ + "/outside");
        write(www_ + "/wren/page.htm", "<p>page</p>");
        write(www_ + "/wren/sub/deep.htm", "deep");
        write(www_ + "/wren/empty.htm", "");
        write(base_ + "/secret.txt", "secret");
        write(base_ + "/outside/other.txt", "other");
        std::string error;
        // Opened only after every file exists; a failed open stops the test with the reason open
        // gave.
        auto folder = ServedFolder::open(www_, error);
        ASSERT_TRUE(folder) << error;
        // An optional, because a ServedFolder comes only out of a successful open.
        folder_.emplace(std::move(*folder));
    }

    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    static std::string contentOf(const OpenedFile& file) {
        // Reads exactly file.size bytes from offset 0 with pread, so the fd's own position is left
        // alone; a size of 0 gives an empty string.
        std::string text(static_cast<size_t>(file.size), '\0');
        EXPECT_EQ(pread(file.fd.get(), text.data(), text.size(), 0), file.size);
        return text;
    }

    std::string base_;
    std::string www_;
    std::optional<ServedFolder> folder_;
};

TEST_F(ServedFolderTest, OpensFilesWithTheirSize) {
    const OpenedFile page = folder_->openFile("wren/page.htm");
    ASSERT_EQ(page.status, FileStatus::opened);
    // "<p>page</p>" is 11 bytes.
    EXPECT_EQ(page.size, 11);
    EXPECT_EQ(contentOf(page), "<p>page</p>");
    EXPECT_EQ(contentOf(folder_->openFile("wren/sub/deep.htm")), "deep");
    const OpenedFile empty = folder_->openFile("wren/empty.htm");
    EXPECT_EQ(empty.status, FileStatus::opened);
    EXPECT_EQ(empty.size, 0);
}

TEST_F(ServedFolderTest, FollowsLinksThatStayInside) {
    fs::create_symlink("page.htm", www_ + "/wren/relative.htm");
    fs::create_symlink(www_ + "/wren/sub/deep.htm", www_ + "/wren/absolute.htm");
    // loop points at wren itself, so wren/loop/page.htm comes back to wren/page.htm and is
    // allowed.
    fs::create_directory_symlink(".", www_ + "/wren/loop");
    EXPECT_EQ(contentOf(folder_->openFile("wren/relative.htm")), "<p>page</p>");
    EXPECT_EQ(contentOf(folder_->openFile("wren/absolute.htm")), "deep");
    EXPECT_EQ(contentOf(folder_->openFile("wren/loop/page.htm")), "<p>page</p>");
}

TEST_F(ServedFolderTest, RefusesLinksLeadingOut) {
    // From www/wren, ../../secret.txt reaches base/secret.txt; chain.htm is refused because the
    // link it names leads out, and root reaches /etc/passwd.
    fs::create_symlink("../../secret.txt", www_ + "/wren/relative-out.htm");
    fs::create_symlink(base_ + "/secret.txt", www_ + "/wren/absolute-out.htm");
    fs::create_symlink("../../outside", www_ + "/wren/folder-out");
    fs::create_symlink("/", www_ + "/wren/root");
    fs::create_symlink("relative-out.htm", www_ + "/wren/chain.htm");
    for (const char* path : {"wren/relative-out.htm", "wren/absolute-out.htm", "wren/folder-out/other.txt",
                             "wren/root/etc/passwd", "wren/chain.htm"}) {
        const OpenedFile file = folder_->openFile(path);
        EXPECT_EQ(file.status, FileStatus::outsideFolder) << path;
        // A refused file comes with no open descriptor.
        EXPECT_FALSE(file.fd.valid()) << path;
    }
}

TEST_F(ServedFolderTest, AnswersMissingForWhatIsNoFile) {
    fs::create_symlink("nowhere.htm", www_ + "/wren/dangling.htm");
    fs::create_symlink("loop2.htm", www_ + "/wren/loop1.htm");
    fs::create_symlink("loop1.htm", www_ + "/wren/loop2.htm");
    ASSERT_EQ(mkfifo((www_ + "/wren/pipe.htm").c_str(), 0600), 0);
    // A directory, a file used as a folder, a dangling link, a link loop and a fifo are all
    // reported as missing, not as errors of their own.
    for (const char* path : {"wren/nothing.htm", "wren/sub", "wren", "wren/page.htm/x", "wren/dangling.htm",
                             "wren/loop1.htm", "wren/pipe.htm"}) {
        EXPECT_EQ(folder_->openFile(path).status, FileStatus::missing) << path;
    }
    // A 300-character name is also answered as missing.
    EXPECT_EQ(folder_->openFile("wren/" + std::string(300, 'a')).status, FileStatus::missing);
}

TEST_F(ServedFolderTest, AnswersUnreadableForFilesWeMayNotRead) {
    // A root process ignores the permission bits, so the file would open and the test could not
    // see unreadable.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    write(www_ + "/wren/locked.htm", "locked");
    fs::permissions(www_ + "/wren/locked.htm", fs::perms::none);
    EXPECT_EQ(folder_->openFile("wren/locked.htm").status, FileStatus::unreadable);
}

TEST_F(ServedFolderTest, KeepsServingTheFolderItWasGivenThroughALink) {
    fs::create_directory_symlink(www_, base_ + "/www-link");
    std::string error;
    auto linked = ServedFolder::open(base_ + "/www-link", error);
    ASSERT_TRUE(linked) << error;
    // The link is resolved at open: realPath is the canonical www folder, not the link.
    EXPECT_EQ(linked->realPath(), fs::canonical(www_).string());
    EXPECT_EQ(contentOf(linked->openFile("wren/page.htm")), "<p>page</p>");
}

TEST(ServedFolderOpenTest, NamesAFolderThatCannotBeOpened) {
    std::string error;
    EXPECT_FALSE(ServedFolder::open(GetTempFolder() + "no-such-folder", error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
    // The error names the path and carries the system's text for a missing folder.
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

}  // namespace
}  // namespace tw
