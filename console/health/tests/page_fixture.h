#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/shell/tests/page_host.h"

// What a health page is given in a test: the console page host, with content
// pages where the test puts them.
namespace tw::testing {

class HealthPageHost : public ConsolePageHost {
  public:
    using ConsolePageHost::ConsolePageHost;

    // Writes Relative (inside the program folder) with Body inside a document.
    std::string page(const std::string& relative, const std::string& body) const {
        const std::filesystem::path file = program.path() + relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "<html><body>" << body << "</body></html>";
        return file.string();
    }

    // The console's language becomes Id, with the CommonMessages lines given.
    void useLanguage(int id, const std::string& messages = {}) {
        const std::string folder = program.path() + "test-language/";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + std::to_string(id) + ".lng") << "[Language]\nName=Test\n[CommonMessages]\n"
                                                            << messages;
        context.Language().SetLanguageFolder(folder);
        context.Language().LoadLanguage(std::to_string(id));
    }

    std::string programFolder() const { return program.path(); }
    std::string recordFile() const { return context.DataPath() + "customiser.qcf"; }
};

}  // namespace tw::testing
