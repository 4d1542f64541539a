/*
 * Checks the path and folder helpers in files: trailing separators, making and deleting folder
 * trees, wildcard search, case-blind lookup, moving a damaged file aside, and special folders
 * taken from the environment. Tests using FilesTest each get an empty folder named after the test
 * under GetTempFolder, built in SetUp and removed in TearDown. Several tests set files and folders
 * read-only, so cleanup first gives the owner full rights again.
 */
#include "lib/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "lib/date_time.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the test's private TMPDIR.
class FilesTest : public ::testing::Test {
  protected:
    // Removes anything left by an earlier run before creating the folder, so each test starts
    // empty.
    void SetUp() override {
        root_ = fs::path(GetTempFolder()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ignored;
        // One test leaves a folder at mode 0500, which could keep remove_all from deleting its
        // entries. Errors go to ignored, so teardown never throws.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    std::string path(const std::string& relative) const { return (root_ / relative).string(); }
    // Creates any missing parent folders first, then writes a one-byte file.
    void touch(const std::string& relative) const {
        fs::create_directories(fs::path(path(relative)).parent_path());
        std::ofstream(path(relative)) << "x";
    }

    fs::path root_;
};

// A separator is added only when absent, and "" becomes "/". Removal strips exactly one, so "/x//"
// keeps one.
TEST(TrailingSeparator, IsAddedAndRemovedOnce) {
    EXPECT_EQ(AddTrailingBackslash(""), "/");
    EXPECT_EQ(AddTrailingBackslash("/x"), "/x/");
    EXPECT_EQ(AddTrailingBackslash("/x/"), "/x/");
    EXPECT_EQ(RemoveTrailingBackslash("/x/"), "/x");
    EXPECT_EQ(RemoveTrailingBackslash("/x//"), "/x/");
    EXPECT_EQ(RemoveTrailingBackslash("/x"), "/x");
    EXPECT_EQ(RemoveTrailingBackslash(""), "");
}

// A trailing slash is accepted, and existing folders still count as success. The empty path fails,
// and so does a path through a regular file. "/" counts as success.
TEST_F(FilesTest, ForceDirsCreatesEveryMissingParent) {
    fs::create_directories(path("a"));
    EXPECT_TRUE(ForceDirs(path("a/b/c/")));
    EXPECT_TRUE(DirExists(path("a/b/c")));
    EXPECT_TRUE(ForceDirs(path("a/b/c")));  // already there
    EXPECT_FALSE(ForceDirs(""));
    touch("file");
    EXPECT_FALSE(ForceDirs(path("file/sub")));
    EXPECT_TRUE(ForceDirs("/"));
}

// The tree holds a read-only file, dot entries and a folder its owner cannot write. The test
// expects all of it gone, along with the folder itself.
TEST_F(FilesTest, DeleteTreeRemovesEverythingWithTheFolder) {
    touch("tree/readonly.txt");
    chmod(path("tree/readonly.txt").c_str(), 0444);
    touch("tree/sub/file.txt");
    touch("tree/.hidden");
    touch("tree/sub/.dotfolder/inner");
    chmod(path("tree/sub").c_str(), 0500);  // not writable: its entries still go
    EXPECT_TRUE(DeleteTree(path("tree"), true));
    EXPECT_FALSE(fs::exists(path("tree")));
}

// With the flag false, every file goes but the folder and each subfolder remain, now empty. A
// trailing slash on the path is accepted.
TEST_F(FilesTest, DeleteTreeWithoutRemoveFolderLeavesEmptyFolders) {
    touch("tree/readonly.txt");
    chmod(path("tree/readonly.txt").c_str(), 0444);
    touch("tree/sub/file.txt");
    touch("tree/.hidden");
    EXPECT_TRUE(DeleteTree(path("tree/"), false));
    EXPECT_TRUE(fs::is_directory(path("tree")));
    EXPECT_TRUE(fs::is_directory(path("tree/sub")));
    EXPECT_TRUE(fs::is_empty(path("tree/sub")));
    EXPECT_FALSE(fs::exists(path("tree/readonly.txt")));
    EXPECT_FALSE(fs::exists(path("tree/.hidden")));
}

// Links inside the tree go as links, and the folder and file they point to outside survive.
TEST_F(FilesTest, DeleteTreeNeverFollowsALinkOutOfTheTree) {
    touch("outside/keep.txt");
    touch("tree/file.txt");
    fs::create_directory_symlink(path("outside"), path("tree/link"));
    fs::create_symlink(path("outside/keep.txt"), path("tree/filelink"));
    EXPECT_TRUE(DeleteTree(path("tree"), true));
    EXPECT_FALSE(fs::exists(path("tree")));
    EXPECT_TRUE(fs::exists(path("outside/keep.txt")));
}

// Each refusal leaves its target in place. The chdir lets "rel" name a real folder relative to the
// working folder, yet it is still refused for not being absolute. A link to a folder is refused
// too.
TEST_F(FilesTest, DeleteTreeRefusesWhatIsNotAnAbsoluteFolder) {
    EXPECT_FALSE(DeleteTree(path("missing"), true));
    touch("file");
    EXPECT_FALSE(DeleteTree(path("file"), true));
    EXPECT_TRUE(fs::exists(path("file")));
    fs::create_directories(path("rel"));
    ASSERT_EQ(chdir(root_.c_str()), 0);
    EXPECT_FALSE(DeleteTree("rel", true));
    EXPECT_TRUE(fs::exists(path("rel")));
    EXPECT_FALSE(DeleteTree("", true));
    fs::create_directory_symlink(path("rel"), path("linked"));
    EXPECT_FALSE(DeleteTree(path("linked"), true));
    EXPECT_TRUE(fs::exists(path("rel")));
}

// Matches are appended as full paths after what the list held ("kept"), sorted case-blind: A.TXT,
// a2.txt, b.txt. The extension also matches case-blind. The folder "folder.txt" is never listed.
// Clearing faHidden drops ".hidden.txt". An attribute mask of 0 still lists ordinary files, and
// '?' matches one character, so a2.txt is left out.
TEST_F(FilesTest, FindFilesMatchesFilesInCaseBlindOrder) {
    for (const char* name : {"b.txt", "A.TXT", "c.log", "a2.txt", ".hidden.txt"})
        touch(std::string("q/") + name);
    fs::create_directories(path("q/folder.txt"));
    std::vector<std::string> list{"kept"};
    EXPECT_TRUE(FindFiles(path("q/*.txt"), list, faAnyFile & ~faHidden, false));
    EXPECT_EQ(list, (std::vector<std::string>{"kept", path("q/A.TXT"), path("q/a2.txt"), path("q/b.txt")}));

    list.clear();
    EXPECT_TRUE(FindFiles(path("q/*.*"), list, faAnyFile, false));
    EXPECT_EQ(list, (std::vector<std::string>{path("q/.hidden.txt"), path("q/A.TXT"), path("q/a2.txt"),
                                              path("q/b.txt"), path("q/c.log")}));

    list.clear();
    EXPECT_TRUE(FindFiles(path("q/?.txt"), list, 0, false));
    EXPECT_EQ(list, (std::vector<std::string>{path("q/A.TXT"), path("q/b.txt")}));
}

// Recursion enters Sub and sub2/deeper and sorts the full paths case-blind. The symlinked folder
// "link" is not entered, so outside.txt is missing from the list.
TEST_F(FilesTest, FindFilesRecursesIntoEverySubfolder) {
    touch("r/top.txt");
    touch("r/Sub/inner.txt");
    touch("r/sub2/deeper/deep.txt");
    touch("r/sub2/other.log");
    touch("elsewhere/outside.txt");
    fs::create_directory_symlink(path("elsewhere"), path("r/link"));
    std::vector<std::string> list;
    EXPECT_TRUE(FindFiles(path("r/*.txt"), list, 0, true));
    EXPECT_EQ(list, (std::vector<std::string>{path("r/Sub/inner.txt"), path("r/sub2/deeper/deep.txt"),
                                              path("r/top.txt")}));
}

// False both for no match and for a missing folder, and the list keeps its old content.
TEST_F(FilesTest, FindFilesReportsNothingFoundWithoutTouchingTheList) {
    touch("n/a.txt");
    std::vector<std::string> list{"x"};
    EXPECT_FALSE(FindFiles(path("n/*.doc"), list, faAnyFile, true));
    EXPECT_FALSE(FindFiles(path("missing/*.txt"), list, faAnyFile, true));
    EXPECT_EQ(list, std::vector<std::string>{"x"});
}

// An exact name wins. Otherwise the first case-blind match in case-blind order is taken. A link to
// a file counts, while a folder, an empty name or a name with "../" finds nothing.
TEST_F(FilesTest, FindFileCaseBlindPrefersTheExactNameThenTheFirstInCaseBlindOrder) {
    const std::string folder = path("quotes") + "/";
    fs::create_directories(folder + "Folder.txt");
    std::ofstream(folder + "my QUOTES.txt") << "";
    std::ofstream(folder + "My Quotes.txt") << "";
    std::ofstream(folder + "wisdom.txt") << "";
    fs::create_symlink(folder + "wisdom.txt", folder + "Linked.txt");
    const struct {
        const char* name;
        std::optional<std::string> found;
    } cases[] = {
        {"My Quotes.txt", folder + "My Quotes.txt"},  // exactly so
        {"MY QUOTES.TXT", folder + "My Quotes.txt"},  // the first of the two in case-blind order
        {"Wisdom.txt", folder + "wisdom.txt"},
        {"linked.TXT", folder + "Linked.txt"},  // a link counts as its file
        {"folder.txt", std::nullopt},           // a folder is no file
        {"absent.txt", std::nullopt},
        {"", std::nullopt},
        {"../quotes/wisdom.txt", std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(FindFileCaseBlind(folder, item.name), item.found) << item.name;
    EXPECT_EQ(FindFileCaseBlind(path("missing") + "/", "wisdom.txt"), std::nullopt);
}

// The new name is the stem, then "-damaged-" and the yyyymmdd-hhnnss time, then the extension.
// That name is taken here, so "-2" goes before the extension and the existing file is kept. A dot
// in a folder name is not read as an extension. A missing source gives nothing, with an error that
// names its path.
TEST_F(FilesTest, MoveAsideDamagedKeepsTheFileBesideItselfAndNeverReplacesOne) {
    const TDateTime when = *TryEncodeDate(2024, 3, 15) + *TryEncodeTime(9, 30, 12, 0);
    touch("10207.xml");
    touch("10207-damaged-20240315-093012.xml");
    const std::optional<std::string> aside = MoveAsideDamaged(path("10207.xml"), when);
    EXPECT_EQ(aside, path("10207-damaged-20240315-093012-2.xml"));
    EXPECT_FALSE(fs::exists(path("10207.xml")));
    EXPECT_TRUE(fs::exists(path("10207-damaged-20240315-093012.xml")));

    touch("sub.d/notes");  // a dot in the folder is no extension
    EXPECT_EQ(MoveAsideDamaged(path("sub.d/notes"), when), path("sub.d/notes-damaged-20240315-093012"));

    std::string error;
    EXPECT_FALSE(MoveAsideDamaged(path("missing.xml"), when, &error));
    EXPECT_NE(error.find(path("missing.xml")), std::string::npos) << error;
}

// The values are read from the environment at call time. GetLocalAppDataPath ends in '/', but
// GetSpecialFolderPath does not, and an unknown folder number gives "". TMPDIR is returned as
// given. GetAppPath is the running program's folder, with a trailing '/'.
TEST(SpecialFolders, FollowTheUsersEnvironment) {
    ASSERT_EQ(setenv("XDG_DATA_HOME", "/tmp/some/data", 1), 0);
    EXPECT_EQ(GetLocalAppDataPath(), "/tmp/some/data/");
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_LOCAL_APPDATA), "/tmp/some/data");
    EXPECT_EQ(GetSpecialFolderPath(5), "");

    ASSERT_EQ(setenv("TMPDIR", "/var/tmp/", 1), 0);
    EXPECT_EQ(GetTempFolder(), "/var/tmp/");

    const std::string app = GetAppPath();
    ASSERT_FALSE(app.empty());
    EXPECT_EQ(app.back(), '/');
    EXPECT_TRUE(fs::exists(app + "files_test"));
}

}  // namespace
}  // namespace tw
