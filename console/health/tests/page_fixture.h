#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console/core/tests/console_fixture.h"
#include "console/shell/page_registry.h"
#include "lib/widgets/user_action.h"

// What a health page is given in a test: the console's context over a program
// folder of the test's own (or the staged one), with content pages where the test
// puts them, and the message boxes recorded rather than shown.
namespace tw::testing {

class HealthPageHost {
  public:
    // The test's own program folder; StagedFolder, with a trailing '/', uses that.
    explicit HealthPageHost(std::string stagedFolder = {})
        : context(ConsoleStart{stagedFolder.empty() ? program_.path() : stagedFolder, {}}) {
        std::string error;
        EXPECT_TRUE(context.Open(&error)) << error;
        previous_ = SetMessagePresenter(
            [this](QWidget*, const QString& text, QMessageBox::Icon) { warnings.push_back(text); });
    }
    ~HealthPageHost() { SetMessagePresenter(previous_); }

    // Writes Relative (inside the program folder) with Body inside a document.
    std::string page(const std::string& relative, const std::string& body) const {
        const std::filesystem::path file = program_.path() + relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "<html><body>" << body << "</body></html>";
        return file.string();
    }

    // The console's language becomes Id, with the CommonMessages lines given.
    void useLanguage(int id, const std::string& messages = {}) {
        const std::string folder = program_.path() + "test-language/";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + std::to_string(id) + ".lng") << "[Language]\nName=Test\n[CommonMessages]\n"
                                                            << messages;
        context.Language().SetLanguageFolder(folder);
        context.Language().LoadLanguage(std::to_string(id));
    }

    std::string programFolder() const { return program_.path(); }
    std::string recordFile() const { return context.DataPath() + "customiser.qcf"; }

  private:
    ConsoleProgramFolder program_;

  public:
    ConsoleContext context;
    BreakMessages messages;
    PageContext pageContext{context, messages, nullptr};
    std::vector<QString> warnings;

  private:
    MessagePresenter previous_;
};

}  // namespace tw::testing
