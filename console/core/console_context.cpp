/*
 * Holds the console's start-up state: the registry settings, the data path, the language, the help
 * base and the settings document. Open must run first, because it loads the settings, sets the
 * language, derives the help base and writes a default settings document; the other members rely
 * on dataPath_, helpBase_ and the settings it leaves. The settings document is read on demand by
 * LoadSettingsDocument, which MenuRules and SetSettingsDocumentAside call again so that each sees
 * the file as it now is.
 */
#include "console/core/console_context.h"

#include <unistd.h>

#include <filesystem>

#include "console/settingsdoc/damaged_document.h"
#include "console/settingsdoc/default_document.h"
#include "console/settingsdoc/settings_save.h"
#include "lib/break_settings_elements.h"
#include "lib/date_time.h"
#include "lib/file_text.h"
#include "lib/files.h"
#include "lib/logger.h"
#include "lib/strings.h"

namespace tw {
namespace {

constexpr const char* kPausebellFile = "Pausebell.dll";
constexpr const char* kSysnoteFile = "Sysnote";

// A value outside the four cases gives an empty name, so the address is the help base alone.
const char* informationFile(InformationPage page) {
    switch (page) {
        case InformationPage::ComputerHealthIssues:
            return "Computer_related.htm";
        case InformationPage::SafeWorkPractices:
            return "Safe_work.htm";
        case InformationPage::WorkstationSetup:
            return "Work_station.htm";
        case InformationPage::RelatedInternetSites:
            return "links.htm";
    }
    return "";
}

}  // namespace

// Every line that SplitLines returns ends in CR LF, the last one too.
std::string JoinedLines(std::string_view text) {
    std::string joined;
    for (const std::string& line : SplitLines(text))
        joined += line + "\r\n";
    return joined;
}

ConsoleContext::ConsoleContext(ConsoleStart start) : start_(std::move(start)) {}

bool ConsoleContext::Open(std::string* error) {
    settings_.Load(false);
    dataPath_ = AddTrailingBackslash(settings_.DataPath);
    language_.SetLanguageFolder(start_.programFolder + "language/");
    language_.LoadLanguage();
    helpBase_ = findHelpBase();
    // Open fails only when writing the default document reports Failed; any other result counts as
    // success.
    return WriteDefaultSettingsDocument(dataPath_, error) != platform::CreateFileResult::Failed;
}

std::string ConsoleContext::findHelpBase() {
    // Outside standalone mode, help comes from the admin server, using the configured port or the
    // default one.
    if (!Standalone()) {
        return "http://" + VarToStr(settings_.ReadValue(kAdminServerValue, std::string())) + ":" +
               VarToStr(settings_.ReadValue(kAdminReportPortValue, kDefaultAdminReportPort)) + "/wren/";
    }
    const std::string languages = start_.programFolder + "Addins/Language/";
    const std::string own = languages + std::to_string(language_.LanguageId()) + "/help/";
    return DirExists(own) ? own : languages + "1033/help/";
}

bool ConsoleContext::HasDebugSwitch() const {
    for (const std::string& argument : start_.arguments) {
        if (SameText(argument, "-d") || SameText(argument, "/d")) return true;
    }
    return false;
}

std::string ConsoleContext::GetSettingsFileName() const {
    const std::string name = SettingsDocumentPath(dataPath_);
    std::error_code ignored;
    // An empty name is returned both when the file is missing and when its existence cannot be
    // checked.
    return std::filesystem::exists(name, ignored) ? name : std::string();
}

void ConsoleContext::LoadSettingsDocument() {
    settingsFile_ = GetSettingsFileName();
    // On a missing or unreadable file, the XML and the add-in settings loaded before are kept
    // unchanged.
    if (settingsFile_.empty()) return;
    const std::optional<std::string> text =
        ReadFileText(settingsFile_, TClientAddInSettings::kMaxDocumentSize);
    if (!text) {
        TLogger::Trace("[CONSOLE] Cannot read " + settingsFile_);
        return;
    }
    settingsXml_ = JoinedLines(*text);
    settingsFault_ = SettingsDocumentFault(settingsXml_, settingsFile_);
    std::string problem;
    if (!addInSettings_.LoadFromXml(settingsXml_, &problem)) TLogger::Trace("[CONSOLE] " + problem);
}

std::optional<std::string> ConsoleContext::SetSettingsDocumentAside(std::string* error) {
    // When the document cannot be set aside, nothing is reloaded or announced.
    std::optional<std::string> keptAs = tw::SetSettingsDocumentAside(dataPath_, Now(), error);
    if (!keptAs) return std::nullopt;
    TLogger::Trace("[CONSOLE] The settings file was set aside as " + *keptAs);
    LoadSettingsDocument();
    AnnounceSettingsChanged();
    return keptAs;
}

ConsoleMenuRules ConsoleContext::MenuRules() {
    ConsoleMenuRules rules;
    // Only in standalone mode are advanced settings enabled; the stress and information flags are
    // read from the document only outside it, and otherwise they keep the ConsoleMenuRules
    // defaults.
    rules.advancedSettingsEnabled = Standalone();
    if (!Standalone()) {
        LoadSettingsDocument();
        rules.stressVisible = !addInSettings_.GetBool(element::HideStressAssessor);
        rules.informationVisible = addInSettings_.GetBool(element::HideHelp);
    }
    rules.breakDebugVisible = HasDebugSwitch();
    return rules;
}

std::string ConsoleContext::Caption() const {
    return std::string(kApplicationTitle) +
           (Standalone() ? " - Personal Edition" : " - Professional Edition");
}

bool ConsoleContext::RozeZorDue() const {
    // A value that cannot be read as a boolean counts as not done.
    return Standalone() && !VarToBool(settings_.ReadValue(kRozeZorDoneValue, false)).value_or(false);
}

bool ConsoleContext::MarkRozeZorDone() const {
    return settings_.WriteValue(kRozeZorDoneValue, true);
}

std::string ConsoleContext::InformationAddress(InformationPage page) const {
    return helpBase_ + informationFile(page);
}

std::string ConsoleContext::PausebellProgram() const {
    return start_.programFolder + "Addins/" + kPausebellFile;
}

std::vector<std::string> ConsoleContext::PausebellArguments(platform::WindowHandle console,
                                                            ReminderKind kind) {
    // Both arguments are decimal strings: the window handle, and the kind's integer value.
    return {std::to_string(console), std::to_string(static_cast<int>(kind))};
}

std::optional<std::string> ConsoleContext::SysnoteProgram() const {
    const std::string program = start_.programFolder + kSysnoteFile;
    std::error_code ignored;
    // The program is returned only when it is a regular file that this process may execute.
    if (!std::filesystem::is_regular_file(program, ignored) || access(program.c_str(), X_OK) != 0)
        return std::nullopt;
    return program;
}

}  // namespace tw
