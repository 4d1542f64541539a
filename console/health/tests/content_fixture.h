#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "lib/language.h"

// A program folder of the tests' own, with content pages where a test puts them,
// and a language object for a language id.
namespace tw::testing_content {

class ProgramFolder {
  public:
    ProgramFolder() : root_(std::filesystem::path(::testing::TempDir()) / "program") {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }

    std::string path() const { return root_.string() + "/"; }

    // Writes Page (relative to the program folder) with Body inside a document.
    std::string page(const std::string& relative, const std::string& body) const {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "<html><body>" << body << "</body></html>";
        return file.string();
    }

    // A language object for Id, with the CommonMessages lines given.
    std::unique_ptr<TVettLanguage> language(int id, const std::string& messages = {}) const {
        const std::filesystem::path folder = root_ / "language";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (std::to_string(id) + ".lng")) << "[Language]\nName=Test\n[CommonMessages]\n"
                                                              << messages;
        auto result = std::make_unique<TVettLanguage>();
        result->SetLanguageFolder(folder.string());
        result->LoadLanguage(std::to_string(id));
        return result;
    }

  private:
    std::filesystem::path root_;
};

}  // namespace tw::testing_content
