#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lib/files.h"
#include "platform/hive_store.h"

// A program folder of the console's own under the test's TMPDIR: the machine hive
// of a standalone or managed installation, the language file and the help folder
// as the build stages them.
namespace tw::testing {

class ConsoleProgramFolder {
  public:
    explicit ConsoleProgramFolder(bool standalone = true) : folder_(GetTempFolder() + "program/") {
        namespace fs = std::filesystem;
        fs::create_directories(folder_ + "language");
        fs::create_directories(folder_ + "Addins/Language/1033/help");
        fs::copy_file(std::string(TIDEWELL_SOURCE_DIR) + "/assets/language/1033.lng",
                      folder_ + "language/1033.lng", fs::copy_options::overwrite_existing);
        setStandalone(standalone);
        platform::overrideHiveFile(platform::HiveRoot::LocalMachine, folder_ + "machine.reg");
    }
    ~ConsoleProgramFolder() { platform::overrideHiveFile(platform::HiveRoot::LocalMachine, {}); }

    void setStandalone(bool standalone) const {
        std::ofstream(folder_ + "machine.reg")
            << "Tidewell Registry Hive 1\n\n[SOFTWARE\\Halvern Systems\\HLVN]\n"
            << "\"PE\"=dword:0000000" << (standalone ? 1 : 0) << "\n";
    }
    // With a trailing '/'.
    const std::string& path() const { return folder_; }

  private:
    std::string folder_;
};

inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tw::testing
