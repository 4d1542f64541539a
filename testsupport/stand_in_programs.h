#pragma once

// Stand-in programs on a private PATH for tests of code that starts other
// programs (browsers, mail openers): each stand-in writes its first argument to a
// file named after itself, which the test then waits for.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "lib/files.h"

namespace tw::testing {

class StandInPrograms {
  public:
    // Makes a fresh folder under the test's TMPDIR the first entry of PATH; with
    // OnlyThese, the only one, so no real program of those names can start.
    explicit StandInPrograms(bool onlyThese = false) : bin_(GetTempFolder() + "stand-in-bin") {
        std::filesystem::remove_all(bin_);
        std::filesystem::create_directories(bin_);
        setenv("PATH", (onlyThese ? bin_ : bin_ + ":/usr/bin:/bin").c_str(), 1);
    }

    // A program Name that records its first argument, then ends with ExitCode.
    void add(const std::string& name, int exitCode = 0) const {
        const std::string script = bin_ + "/" + name;
        const std::string output = outputOf(name);
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << output << ".tmp\" && /bin/mv \""
                              << output << ".tmp\" \"" << output << "\"\nexit " << exitCode << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    // The argument Name was last started with, read once: the next call waits for
    // the next start. Empty when it has not run within ten seconds.
    std::string awaitArgument(const std::string& name) const {
        const std::string output = outputOf(name);
        for (int i = 0; i < 1000 && !std::filesystem::exists(output); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ostringstream text;
        text << std::ifstream(output).rdbuf();
        std::filesystem::remove(output);
        return text.str();
    }

  private:
    std::string outputOf(const std::string& name) const { return GetTempFolder() + name + ".out"; }

    std::string bin_;
};

}  // namespace tw::testing
