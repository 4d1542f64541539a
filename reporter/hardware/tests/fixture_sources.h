/*
 * Builds a test computer from a copy of a fixture folder and records what an audit reports. The
 * folder under the source tree's fixtures directory is copied into the temporary directory by
 * copyFixture. The path it returns goes to the constructor, where rootsOf turns it into the five
 * roots that SystemSources reads files from. A test sets the public fields before the audit runs,
 * and the overrides return those fields as they stand at each call. RecordedProgress collects the
 * audit's calls in arrival order.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "reporter/hardware/hardware_sources.h"
#include "reporter/hardware/system_info.h"

// A computer made of a fixture tree (fixtures/<name>/proc, sys, etc, run and config)
// copied to the test's own folder, with what no file holds set by the test.
namespace tw::hardware::testing {

class FixtureSources : public SystemSources {
  public:
    static std::string copyFixture(const std::string& name) {
        const std::filesystem::path source =
            std::filesystem::path(TIDEWELL_SOURCE_DIR) / "reporter/hardware/tests/fixtures" / name;
        const std::filesystem::path target = std::filesystem::temp_directory_path() / ("fixture-" + name);
        // Any copy from an earlier run is removed first, so files it left behind cannot leak into
        // this test; std::filesystem::copy throws if the fixture folder is missing.
        std::filesystem::remove_all(target);
        std::filesystem::copy(source, target, std::filesystem::copy_options::recursive);
        return target.string();
    }
    static SourceRoots rootsOf(const std::string& tree) {
        // These are positional, so their order must match the order of SourceRoots' fields: proc,
        // sys, etc, run, config.
        return {tree + "/proc", tree + "/sys", tree + "/etc", tree + "/run", tree + "/config"};
    }

    explicit FixtureSources(const std::string& tree) : SystemSources(rootsOf(tree)), tree_(tree) {}

    // Writes a file into the tree, such as a firmware table made by the test.
    void writeFile(const std::string& relativePath, const std::string& content) const {
        // Example: "sys/firmware/table" creates sys and sys/firmware under the tree before
        // writing, and binary mode keeps the content's bytes unchanged.
        const std::filesystem::path path = std::filesystem::path(tree_) / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    std::vector<std::string> environment;
    std::vector<InterfaceAddress> addresses;
    std::map<std::string, VolumeSpace> spaces;
    std::optional<PrinterList> printers;
    std::optional<std::vector<ServiceRecord>> services;
    std::string servicesProblem;
    std::function<void()> beforePrinters;  // may throw, as a failing library would
    TDateTime now = 39512.5;               // 5 March 2008, noon

    std::vector<std::string> Environment() const override { return environment; }
    std::vector<InterfaceAddress> InterfaceAddresses() const override { return addresses; }
    std::optional<VolumeSpace> Space(const std::string& mountPoint) const override {
        // A mount point with no entry gives nullopt, so a test can model a volume whose space
        // cannot be read.
        const auto found = spaces.find(mountPoint);
        return found == spaces.end() ? std::nullopt : std::optional<VolumeSpace>(found->second);
    }
    std::optional<PrinterList> Printers() const override {
        // The hook runs before the list is returned, so an exception it throws reaches the caller
        // instead of a result.
        if (beforePrinters) beforePrinters();
        return printers;
    }
    std::optional<std::vector<ServiceRecord>> Services(std::string* problem) const override {
        // The problem text is passed on even when services holds a value; a null pointer just
        // skips it.
        if (problem != nullptr) *problem = servicesProblem;
        return services;
    }
    std::vector<std::string> SpecialFolders() const override {
        return {"Home=/home/ann", "Desktop=/home/ann/Desktop"};
    }
    std::pair<std::string, std::string> Registration() const override { return {"Ann", "Harbour Clinic"}; }
    std::string UserName() const override { return "ann"; }
    TDateTime Now() const override { return now; }
    uint64_t PageSize() const override { return 4096; }
    LocaleNames Locale(const std::string& localeName) const override {
        LocaleNames names{"DEU", "deu", "49", "Deutschland", "Deutsch"};
        // Only this locale name has names; any other gets an empty LocaleNames.
        return localeName == "de_DE.UTF-8" ? names : LocaleNames{};
    }

  private:
    std::string tree_;
};

// Keeps what the audit reports, in order.
class RecordedProgress : public AuditProgress {
  public:
    // A marker in the same list as the steps shows where the refresh falls among them.
    void RefreshStarted() override { steps.push_back("(refresh)"); }
    void LogStep(std::string_view message) override { steps.emplace_back(message); }
    void LogProblem(std::string_view message) override { problems.emplace_back(message); }
    std::vector<std::string> steps;
    std::vector<std::string> problems;
};

}  // namespace tw::hardware::testing
