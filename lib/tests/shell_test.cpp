#include "lib/shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "lib/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Puts stand-in browsers on a private PATH; each writes its argument to a file
// named after itself.
class OpenUrlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bin_ = GetTempFolder() + "bin";
        fs::create_directories(bin_);
        setenv("PATH", (bin_ + ":/usr/bin:/bin").c_str(), 1);
    }
    void addOpener(const std::string& name, bool works = true) {
        const std::string script = bin_ + "/" + name;
        std::ofstream(script) << "#!/bin/sh\n"
                              << (works ? "" : "exit 1\n") << "printf '%s' \"$1\" > \"" << outputOf(name)
                              << ".tmp\" && /bin/mv \"" << outputOf(name) << ".tmp\" \"" << outputOf(name)
                              << "\"\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    std::string outputOf(const std::string& name) const { return GetTempFolder() + name + ".out"; }
    // The stand-in runs on its own; wait for its file to appear.
    std::string awaitOutput(const std::string& name) const {
        for (int i = 0; i < 1000 && !fs::exists(outputOf(name)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(outputOf(name));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string bin_;
};

TEST_F(OpenUrlTest, PassesAtMostTheFirst400Bytes) {
    addOpener("xdg-open");
    const std::string url = "https://example.test/" + std::string(429, 'p');
    ASSERT_EQ(url.size(), 450u);
    OpenURL(url);
    EXPECT_EQ(awaitOutput("xdg-open"), url.substr(0, 400));
}

TEST_F(OpenUrlTest, KeepsAnAddressWithBlanksAsOneArgument) {
    addOpener("xdg-open");
    OpenURL("file:///tmp/a page.html?x=1&y=2");
    EXPECT_EQ(awaitOutput("xdg-open"), "file:///tmp/a page.html?x=1&y=2");
}

TEST_F(OpenUrlTest, TriesTheNextBrowserWhenOneCannotStart) {
    setenv("PATH", bin_.c_str(), 1);
    addOpener("sensible-browser");
    OpenURL("https://example.test/");
    EXPECT_EQ(awaitOutput("sensible-browser"), "https://example.test/");
}

TEST(RunProcess, ReportsWhetherTheProgramStarted) {
    EXPECT_TRUE(RunProcess("true"));
    EXPECT_TRUE(RunProcess("/bin/sh", {"-c", "exit 0"}));
    EXPECT_FALSE(RunProcess("/nonexistent/Sysnote"));
    EXPECT_FALSE(RunProcess(""));
}

}  // namespace
}  // namespace tw
