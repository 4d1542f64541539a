/*
 * Table tests for GetParentFolder, FilterKeyChars, GetFileVersionText and ServiceExists. The
 * ServiceExists fixture points SYSTEMD_UNIT_PATH at two folders it makes in the temporary folder,
 * so lookups never reach the real unit folders, and it unsets the variable after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "lib/files.h"
#include "reporter/core/filter_key_chars.h"
#include "reporter/core/report_files.h"
#include "reporter/core/system_services.h"

namespace tw {
namespace {

TEST(GetParentFolder, GivesTheFolderAbove) {
    struct Case {
        const char* path;
        const char* parent;
    };
    const Case cases[] = {
        {"/opt/Tidewell/", "/opt/"},
        {"/opt/Tidewell", "/opt/"},
        {"/home/ann/.local/share/HLVN/data/", "/home/ann/.local/share/HLVN/"},
        // The parent of a top folder is the root: the server folder of a suite in
        // /Suite/ is /Server/, not /SuiteServer/.
        {"/Suite/", "/"},
        {"/", "/"},
        {"Suite/", "Suite"},
        {"", ""},
    };
    // A path without a leading '/' gives its name without the trailing slash, and "" gives "".
    for (const Case& c : cases)
        EXPECT_EQ(GetParentFolder(c.path), c.parent) << c.path;
}

TEST(FilterKeyChars, KeepsTheCharactersOfAKeyUpperCased) {
    struct Case {
        const char* text;
        const char* filtered;
    };
    const Case cases[] = {
        {"Intel(R) Core_2", "INTEL(R) CORE2"},
        {"AMD Ryzen 7 5800X 8-Core Processor", "AMD RYZEN 7 5800X 8-CORE PROCESSOR"},
        {"a&b./c-d", "A&B./C-D"},
        {"tab\there, comma; \"quotes\"", "TABHERE COMMA QUOTES"},
        {"Gr\xC3\xBC\xC3\x9F", "GR"},
        {"", ""},
    };
    // Tabs, commas, semicolons and quotes are dropped, as are bytes above ASCII, so "Gr" followed
    // by four such bytes gives "GR".
    for (const Case& c : cases)
        EXPECT_EQ(FilterKeyChars(c.text), c.filtered) << c.text;
}

TEST(GetFileVersionText, IsEmptyWithoutAVersionResource) {
    // Both the running program and a missing file give an empty text.
    EXPECT_EQ(GetFileVersionText("/proc/self/exe"), "");
    EXPECT_EQ(GetFileVersionText(GetTempFolder() + "missing"), "");
}

class ServiceExistsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"system", "vendor"})
            std::filesystem::create_directories(GetTempFolder() + name);
        std::ofstream(GetTempFolder() + "system/qManagerServer.service") << "[Service]\n";
        std::ofstream(GetTempFolder() + "vendor/qdataserver.service") << "[Service]\n";
        std::ofstream(GetTempFolder() + "vendor/qdataserver.timer") << "[Timer]\n";
        std::ofstream(GetTempFolder() + "outside.service") << "[Service]\n";
        // The value has no trailing colon, so the usual folders are not searched and
        // outside.service, in neither listed folder, stays unfound.
        setenv("SYSTEMD_UNIT_PATH", (GetTempFolder() + "system:" + GetTempFolder() + "vendor").c_str(), 1);
    }
    void TearDown() override { unsetenv("SYSTEMD_UNIT_PATH"); }
};

TEST_F(ServiceExistsTest, FindsAServiceByItsUnitFile) {
    struct Case {
        const char* machine;
        const char* service;
        bool exists;
    };
    // Matching is case-blind across both folders. "qDataServer.timer" would need a file named with
    // ".timer.service", and any name holding '/' is refused before any lookup.
    const Case cases[] = {
        {"", "qManagerServer", true},
        {"", "qmanagerserver", true},
        {"", "qDataServer", true},
        {"", "qDataServer.timer", false},
        {"", "qMissing", false},
        {"", "", false},
        {"", "../outside", false},
        {"", "system/qManagerServer", false},
        {"", "qManagerServer.service/..", false},
        {"server01", "qManagerServer", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServiceExists(c.machine, c.service), c.exists) << c.machine << " " << c.service;
}

}  // namespace
}  // namespace tw
