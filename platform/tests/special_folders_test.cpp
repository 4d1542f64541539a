/*
 * Checks the folder lookups. Environment values are used only when absolute and lose their
 * trailing slashes, and relative ones fall back to a default. installationFolderOf strips a final
 * Addins component in either case, but not one directly under the root.
 */
#include "platform/special_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tw::platform {
namespace {

TEST(SpecialFolders, UseAbsoluteXdgValuesOnly) {
    setenv("HOME", "/home/someone/", 1);
    setenv("XDG_DATA_HOME", "/data/home//", 1);
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(homeFolder(), "/home/someone");
    EXPECT_EQ(userDataHome(), "/data/home");
    EXPECT_EQ(userConfigHome(), "/home/someone/.config");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(userDataHome(), "/home/someone/.local/share");
}

TEST(SpecialFolders, FallBackToThePasswordEntryForARelativeHome) {
    setenv("HOME", "not/absolute", 1);
    unsetenv("XDG_DATA_HOME");
    const std::string home = homeFolder();
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(home[0], '/');
    // A password-entry home of "/" would otherwise give "//.local/share", so the expected value
    // drops it.
    EXPECT_EQ(userDataHome(), (home == "/" ? "" : home) + "/.local/share");
}

TEST(SpecialFolders, TempFolderIsTmpdirOrTmp) {
    setenv("TMPDIR", "/scratch/", 1);
    EXPECT_EQ(tempFolder(), "/scratch");
    setenv("TMPDIR", "scratch", 1);
    EXPECT_EQ(tempFolder(), "/tmp");
    unsetenv("TMPDIR");
    EXPECT_EQ(tempFolder(), "/tmp");
}

TEST(SpecialFolders, ProgramFolderHoldsTheRunningProgram) {
    const std::string folder = programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    // The folder must end with "/platform/tests": rfind finding it at size minus the suffix length
    // means it sits exactly at the end.
    EXPECT_EQ(folder.rfind("/platform/tests"), folder.size() - std::string("/platform/tests").size());
}

TEST(SpecialFolders, InstallationFolderIsAboveAddins) {
    const struct {
        const char* program;
        const char* installation;
    } cases[] = {
        {"/opt/tidewell", "/opt/tidewell"},
        {"/opt/tidewell/Addins", "/opt/tidewell"},
        {"/opt/tidewell/addins", "/opt/tidewell"},
        {"/opt/tidewell/Addins/more", "/opt/tidewell/Addins/more"},
        {"/Addins", "/Addins"},
        {"/opt/MyAddins", "/opt/MyAddins"},
    };
    // "/Addins" stays as it is, while "/opt/tidewell/Addins/more" shows that only a last component
    // is ever removed.
    for (const auto& c : cases)
        EXPECT_EQ(installationFolderOf(c.program), c.installation) << c.program;
}

}  // namespace
}  // namespace tw::platform
