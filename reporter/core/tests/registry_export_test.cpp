/*
 * Tests ExportRegistryKey against hive files written to the temp folder and installed with
 * platform::overrideHiveFile, so the export reads a known tree rather than the machine's own.
 * exported joins the returned lines with newlines and can hand back the function's bool result.
 * The fixture's TearDown resets both roots after each test. The expected text shows the format: a
 * "[HKCU\path]" header per key, its values as name=value sorted by name with the default value
 * under an empty name, then its subkeys depth first, each key closed by an empty line after its
 * subkeys.
 */
#include "reporter/core/registry_export.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/hive_document.h"
#include "platform/hive_store.h"
#include "platform/special_folders.h"

namespace tw {
namespace {

using platform::HiveRoot;

// Points Root at a hive file holding Sections (in the hive's text form).
void hive(HiveRoot root, const std::string& sections) {
    // The root's number is part of the file name, so each root gets its own file.
    const std::string path =
        platform::tempFolder() + "/hive-" + std::to_string(static_cast<int>(root)) + ".reg";
    // The header comes first so the file reads as a hive document. With empty Sections the hive
    // holds no keys.
    std::ofstream(path) << platform::HiveDocument::kHeader << "\n" << sections;
    platform::overrideHiveFile(root, path);
}

std::string exported(TRootKey root, const std::string& keyPath, bool* result = nullptr) {
    std::vector<std::string> list;
    const bool ok = ExportRegistryKey(root, keyPath, list);
    // Result is optional; tests that only check the text pass nothing.
    if (result) *result = ok;
    std::string text;
    for (const std::string& line : list)
        text += line + "\n";
    return text;
}

class ExportRegistryKeyTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Sets an empty path for both roots after every test, so no test leaves its hive in place
        // for the next.
        platform::overrideHiveFile(HiveRoot::CurrentUser, {});
        platform::overrideHiveFile(HiveRoot::LocalMachine, {});
    }
};

TEST_F(ExportRegistryKeyTest, ASmallTreeComesOutDepthFirstByteForByte) {
    hive(HiveRoot::CurrentUser, R"([SOFTWARE\Halvern Systems\HLVN]
"Server"="reports.clinic.example"
"DebugLev"=dword:00000003
"Path"=expand:"%HOME%\\data"
"Stamp"=hex:00,00,00,00,80,1d,e4,40
"Names"=multi:"one","two"
"Big"=qword:0000000100000000
@="the default"
[SOFTWARE\Halvern Systems\HLVN\Sub]
"A"=dword:00000001
[SOFTWARE\Halvern Systems\HLVN\Sub\Deeper]
"Text"="x=y"
[SOFTWARE\Halvern Systems\HLVN\Zed]
[SOFTWARE\Halvern Systems\Other]
"NotHere"="!"
)");
    bool ok = false;
    // The leading backslash of the key path is dropped in the header. The qword comes out in
    // decimal, the expand string unexpanded and the multi-string value empty. Sub\Deeper closes
    // with two empty lines (its own, then Sub's), and the sibling key Other is not included.
    EXPECT_EQ(exported(hkCurrentUser, "\\SOFTWARE\\Halvern Systems\\HLVN", &ok),
              "[HKCU\\SOFTWARE\\Halvern Systems\\HLVN]\n"
              "=the default\n"
              "Big=4294967296\n"
              "DebugLev=3\n"
              "Names=\n"
              "Path=%HOME%\\data\n"
              "Server=reports.clinic.example\n"
              "Stamp=8\n"
              "[HKCU\\SOFTWARE\\Halvern Systems\\HLVN\\Sub]\n"
              "A=1\n"
              "[HKCU\\SOFTWARE\\Halvern Systems\\HLVN\\Sub\\Deeper]\n"
              "Text=x=y\n"
              "\n"
              "\n"
              "[HKCU\\SOFTWARE\\Halvern Systems\\HLVN\\Zed]\n"
              "\n"
              "\n");
    EXPECT_TRUE(ok);
}

TEST_F(ExportRegistryKeyTest, AMissingKeyGivesItsHeaderAndAnEmptyLine) {
    hive(HiveRoot::CurrentUser, "");
    bool ok = false;
    // A missing key is not a failure: the export returns true with just its header and the closing
    // empty line.
    EXPECT_EQ(exported(hkCurrentUser, "\\SOFTWARE\\Missing", &ok), "[HKCU\\SOFTWARE\\Missing]\n\n");
    EXPECT_TRUE(ok);
    // Roots without a hive here, as the export of the Run key meets them.
    EXPECT_EQ(exported(hkClassesRoot, "\\Anything"), "[HKCR\\Anything]\n\n");
}

TEST_F(ExportRegistryKeyTest, TheReadOnlyMachineHiveIsExportedToo) {
    // The machine hive opens for reading only; an export that asked for more would
    // show none of its values.
    hive(HiveRoot::LocalMachine, "[SOFTWARE\\Halvern Systems\\HLVN]\n\"PE\"=dword:00000001\n");
    // A single value under the key, then the closing empty line.
    EXPECT_EQ(exported(hkLocalMachine, "\\SOFTWARE\\Halvern Systems\\HLVN"),
              "[HKLM\\SOFTWARE\\Halvern Systems\\HLVN]\nPE=1\n\n");
}

}  // namespace
}  // namespace tw
