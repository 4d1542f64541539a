/*
 * Gives each test a private machine hive whose PE value selects standalone or managed mode. It
 * also provides a helper to write user hive values and the paths under the user data home where
 * the settings file and upload records land. useInstallation has to run before the code under test
 * reads the hive. TearDown clears the override.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/hive_document.h"
#include "platform/hive_store.h"
#include "platform/special_folders.h"

// Test fixtures of a standalone or managed installation: a private machine hive
// naming the mode, and the user's settings and CheckPoint folders.
namespace tw::testing {

// Reads in binary so CR LF stays as written. A file that cannot be opened gives an empty string.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline constexpr std::string_view kSuiteKey = "SOFTWARE\\Halvern Systems\\HLVN";

class InstallationTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::overrideHiveFile(platform::HiveRoot::LocalMachine, {}); }

    // PE 1 is a standalone installation, 0 a managed one.
    void useInstallation(bool personalEdition) {
        // Each call rewrites the hive file with trunc, so a second call switches the mode rather
        // than merging.
        const std::string hive = platform::tempFolder() + "/machine.reg";
        platform::HiveDocument machine;
        machine.setValue(kSuiteKey, "PE", platform::HiveValue::makeDWord(personalEdition ? 1 : 0));
        std::ofstream(hive, std::ios::trunc) << machine.format();
        platform::overrideHiveFile(platform::HiveRoot::LocalMachine, hive);
    }

    // A failed ASSERT here returns only from this helper, not from the calling test.
    static void setUserValue(std::string_view name, const std::string& value) {
        ASSERT_TRUE(platform::writeHiveValue({platform::HiveRoot::CurrentUser, kSuiteKey}, name,
                                             platform::HiveValue::makeString(value)));
    }

    static std::string dataFolder() { return platform::userDataHome() + "/HLVN/data/"; }
    static std::string settingsFile() { return dataFolder() + "10207.xml"; }
    static std::string checkPointFolder() { return platform::userDataHome() + "/HLVN/CheckPoint/"; }

    static std::vector<std::string> uploadRecords() {
        std::vector<std::string> names;
        // An absent CheckPoint folder counts as no records, not as an error.
        if (!std::filesystem::exists(checkPointFolder())) return names;
        for (const auto& entry : std::filesystem::directory_iterator(checkPointFolder()))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

}  // namespace tw::testing
