/*
 * Exercises runtimeFolder, which picks a per-user folder from the environment, creates it with
 * mode 0700 and refuses unsuitable places. Each test works below a scratch folder under
 * tempFolder() that SetUp creates. Since runtimeFolder reads the environment on each call, the
 * order of setenv and unsetenv within a test decides which choice it sees.
 */
#include "platform/runtime_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/special_folders.h"

namespace tw::platform {
namespace {

using ::testing::HasSubstr;

// The permission bits of Path, including the setuid, setgid and sticky bits. lstat looks at a link
// itself rather than its target, and a failed lstat leaves the zeroed struct, which gives 0.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

class RuntimeFolder : public ::testing::Test {
  protected:
    const std::string base = tempFolder() + "/runtime-test";
    void SetUp() override { std::filesystem::create_directories(base); }
};

TEST_F(RuntimeFolder, IsMadePrivateWhereTheEnvironmentSays) {
    setenv("TIDEWELL_RUNTIME_DIR", (base + "/own/").c_str(), 1);
    // The trailing '/' of the environment value is dropped from the result.
    EXPECT_EQ(runtimeFolder(), base + "/own");
    EXPECT_EQ(modeOf(base + "/own"), 0700u);

    unsetenv("TIDEWELL_RUNTIME_DIR");
    setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    // With only XDG_RUNTIME_DIR set, the folder is a child folder made inside it.
    EXPECT_EQ(runtimeFolder(), base + "/tidewell");
    EXPECT_EQ(modeOf(base + "/tidewell"), 0700u);

    // A relative value is no place at all: the next choice is taken.
    setenv("TIDEWELL_RUNTIME_DIR", "relative/folder", 1);
    EXPECT_EQ(runtimeFolder(), base + "/tidewell");
}

TEST_F(RuntimeFolder, RefusesALinkAFolderOpenToOthersAndAMissingParent) {
    std::filesystem::create_directory(base + "/real");
    std::filesystem::create_directory_symlink(base + "/real", base + "/link");
    std::filesystem::create_directory(base + "/open");
    chmod((base + "/open").c_str(), 0755);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {base + "/link", "not a link"},
        {base + "/open", "open to other users"},
        {base + "/missing/parent", "Cannot create"},
    };
    for (const auto& item : cases) {
        setenv("TIDEWELL_RUNTIME_DIR", item.path.c_str(), 1);
        std::string error;
        // An empty result means refusal, and the error must name both the reason and the path.
        EXPECT_EQ(runtimeFolder(&error), "") << item.path;
        EXPECT_THAT(error, HasSubstr(item.reason));
        EXPECT_THAT(error, HasSubstr(item.path));
    }
    EXPECT_EQ(modeOf(base + "/open"), 0755u);  // left as it was found
}

TEST_F(RuntimeFolder, RefusesAnotherUsersFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
    const std::string path = base + "/theirs";
    std::filesystem::create_directory(path);
    chmod(path.c_str(), 0700);
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    setenv("TIDEWELL_RUNTIME_DIR", path.c_str(), 1);
    std::string error;
    EXPECT_EQ(runtimeFolder(&error), "");
    EXPECT_THAT(error, HasSubstr("another user"));
}

}  // namespace
}  // namespace tw::platform
