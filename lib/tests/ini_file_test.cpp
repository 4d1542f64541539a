#include "lib/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/files.h"

namespace tw {
namespace {

constexpr char kMissing[] = "<missing>";

TEST(IniFile, FollowsTheLineRules) {
    IniFile file;
    file.LoadFromText(
        "Orphan=before any section\n"
        "; a comment\n"
        "  [ Language ]  \r\n"
        "  Name  =  Deutsch  \r\n"
        "NAME=second one\n"
        "Empty=\n"
        "NoEquals\n"
        ";Hidden=commented out\n"
        "Formula=a=b\n"
        "[Unclosed\n"
        "[language]\n"
        "Extra=from a repeated section\n"
        "[CommonMessages]\n"
        "Greeting=Hallo");
    EXPECT_EQ(file.ReadString("language", "name", kMissing), "Deutsch");
    EXPECT_EQ(file.ReadString("Language", "Empty", kMissing), "");
    EXPECT_EQ(file.ReadString("Language", "Formula", kMissing), "a=b");
    EXPECT_EQ(file.ReadString("Language", "Orphan", kMissing), kMissing);
    EXPECT_EQ(file.ReadString("Language", "NoEquals", kMissing), kMissing);
    EXPECT_EQ(file.ReadString("Language", ";Hidden", kMissing), kMissing);
    EXPECT_EQ(file.ReadString("Language", "[Unclosed", kMissing), kMissing);
    EXPECT_EQ(file.ReadString("Language", "Extra", kMissing), kMissing);
    EXPECT_EQ(file.ReadString("COMMONMESSAGES", "greeting", kMissing), "Hallo");
    EXPECT_EQ(file.ReadString("Nowhere", "Name", kMissing), kMissing);
}

TEST(IniFile, SkipsAByteOrderMark) {
    IniFile file;
    file.LoadFromText("\xEF\xBB\xBF[Language]\nName=English\n");
    EXPECT_EQ(file.ReadString("Language", "Name", kMissing), "English");
}

TEST(IniFile, ReadsAFileAndRefusesMissingOrOversizedOnes) {
    const std::string path = GetTempFolder() + "texts.lng";
    std::ofstream(path) << "[Language]\nName=English\n";
    IniFile file;
    ASSERT_TRUE(file.LoadFromFile(path));
    EXPECT_EQ(file.ReadString("Language", "Name", kMissing), "English");

    EXPECT_FALSE(file.LoadFromFile(GetTempFolder() + "absent.lng"));
    EXPECT_EQ(file.ReadString("Language", "Name", kMissing), kMissing);

    std::filesystem::resize_file(path, IniFile::kMaxFileSize + 1);
    EXPECT_FALSE(file.LoadFromFile(path));
    EXPECT_EQ(file.ReadString("Language", "Name", kMissing), kMissing);
}

}  // namespace
}  // namespace tw
