#pragma once

// A stand-in xdg-email for tests of sending by e-mail: the only program on PATH,
// it writes each of its arguments on a line of its own and exits with a chosen
// status.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/files.h"

namespace tw::testing {

class MailOpenerStandIn {
  public:
    MailOpenerStandIn() : bin_(GetTempFolder() + "mail-bin") {
        std::filesystem::create_directories(bin_);
        setenv("PATH", bin_.c_str(), 1);
    }

    void install(int status) const {
        const std::string script = bin_ + "/xdg-email";
        std::ofstream(script) << "#!/bin/sh\n: > '" << argumentsFile()
                              << "'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << argumentsFile()
                              << "'; done\nexit " << status << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    // The arguments of the last run; none when it did not run.
    std::vector<std::string> arguments() const {
        std::vector<std::string> lines;
        std::ifstream file(argumentsFile());
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

  private:
    std::string argumentsFile() const { return bin_ + "/arguments"; }
    std::string bin_;
};

}  // namespace tw::testing
