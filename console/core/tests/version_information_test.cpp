/*
 * Checks the version texts read from a program's version resource, both through
 * TVersionInformation and through GetFileVersion/GetAppVersion. Some tests use the test binary
 * itself and the staged console program, which the build gives a resource. Others use files with
 * no resource. The rest use copies of /bin/true that objcopy gives a version section with chosen
 * bytes. The last test calls QueryVersionValue directly on a raw block of NUL-ended path/value
 * pairs.
 */
#include "console/core/version_information.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "lib/files.h"
#include "platform/process.h"
#include "platform/version_resource.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

// A copy of a program without a version resource, given one with Resource's bytes.
std::string programWithResource(const std::string& name, const std::string& resource) {
    // The resource bytes go to a temporary file first, because objcopy takes a section's content
    // from a file.
    const std::string blob = GetTempFolder() + name + ".resource";
    std::ofstream(blob, std::ios::binary) << resource;
    const std::string program = GetTempFolder() + name;
    const auto objcopy = platform::startProcess(
        "objcopy",
        {"--add-section", std::string(platform::kVersionResourceSection) + "=" + blob, "/bin/true", program});
    // A failed objcopy is only reported, not fatal, and the path is returned even then.
    EXPECT_TRUE(objcopy && objcopy->waitForExit(20s) == 0);
    return program;
}

TEST(VersionInformation, TheBuildWritesTheVersionIntoTheProgram) {
    // /proc/self/exe is the running test binary; ASSERT stops here because without a resource
    // every later check would fail.
    const TVersionInformation self("/proc/self/exe");
    ASSERT_FALSE(self.IsEmpty());
    EXPECT_EQ(self.TranslationPath(), "\\StringFileInfo\\040904e4\\");
    EXPECT_EQ(self.GetValue("FileVersion"), TIDEWELL_VERSION);
    EXPECT_EQ(self.GetValue("ProductName"), "Tidewell");
    EXPECT_EQ(self.GetValue("CompanyName"), "Halvern Systems");
    EXPECT_EQ(self.GetValue("FileDescription"), "Console core tests");
    // A name the resource lacks comes back as an empty string, not an error.
    EXPECT_EQ(self.GetValue("Comments"), "");
    EXPECT_EQ(GetAppVersion(), TIDEWELL_VERSION);

    const TVersionInformation console(std::string(TIDEWELL_STAGE_DIR) + "/Deskwise");
    EXPECT_EQ(console.GetValue("FileVersion"), TIDEWELL_VERSION);
    EXPECT_EQ(console.GetValue("FileDescription"), "Deskwise, the console of Tidewell");
}

TEST(VersionInformation, AFileWithoutAResourceHasNoVersion) {
    // A program without the section, a file that does not exist and a plain text file all count as
    // having no resource.
    for (const std::string& file :
         {std::string("/bin/true"), GetTempFolder() + "missing", std::string("/etc/hostname")}) {
        const TVersionInformation version(file);
        EXPECT_TRUE(version.IsEmpty()) << file;
        EXPECT_EQ(version.GetValue("FileVersion"), "");
        // With no resource, GetFileVersion falls back to "00.00.00".
        EXPECT_EQ(GetFileVersion(file), "00.00.00");
    }
}

TEST(VersionInformation, AResourceWithoutATranslationGivesEmptyValues) {
    using namespace std::string_literals;
    // The `s` suffix makes the whole joined literal a std::string, which keeps the embedded NULs.
    // There is a string entry but no \VarFileInfo\Translation, so no prefix can be built.
    const std::string program = programWithResource("untranslated",
                                                    "\\StringFileInfo\\040904e4\\FileVersion\0"
                                                    "9.9\0"s);
    const TVersionInformation version(program);
    EXPECT_FALSE(version.IsEmpty());
    EXPECT_EQ(version.TranslationPath(), "");
    EXPECT_EQ(version.GetValue("FileVersion"), "");
    // Here the resource exists, so GetFileVersion returns the empty value instead of "00.00.00".
    EXPECT_EQ(GetFileVersion(program), "");
}

TEST(VersionInformation, TheFirstTranslationChoosesTheTexts) {
    using namespace std::string_literals;
    // The translation is written in upper case ("040704B0") but the path is built in lower case,
    // so the 040704b0 entry matches and the 040904e4 one ("1.0") is ignored.
    const std::string program = programWithResource("german",
                                                    "\\VarFileInfo\\Translation\0"
                                                    "040704B0\0"
                                                    "\\StringFileInfo\\040904e4\\FileVersion\0"
                                                    "1.0\0"
                                                    "\\StringFileInfo\\040704b0\\FileVersion\0"
                                                    "2.5\0"s);
    const TVersionInformation version(program);
    EXPECT_EQ(version.TranslationPath(), "\\StringFileInfo\\040704b0\\");
    EXPECT_EQ(GetFileVersion(program), "2.5");
}

// Lookups match whole paths only: "a" does not pick up "ab", and "b", which exists only inside
// "ab", is not found.
TEST(VersionResource, ValuesAreFoundByTheirWholePath) {
    using namespace std::string_literals;
    // Pairs of path and value, each ended by NUL; the last value has no end.
    const std::string resource =
        "a\0"
        "1\0"
        "ab\0"
        "2\0"
        "c\0"
        "\0"
        "d\0"
        "unterminated"s;
    const struct {
        const char* path;
        std::optional<std::string> value;
    } cases[] = {{"a", "1"},          {"ab", "2"},         {"c", ""},
                 {"b", std::nullopt}, {"d", std::nullopt}, {"", std::nullopt}};
    for (const auto& item : cases)
        EXPECT_EQ(platform::QueryVersionValue(resource, item.path), item.value) << item.path;
}

}  // namespace
}  // namespace tw
