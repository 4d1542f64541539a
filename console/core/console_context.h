#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lib/addin_settings.h"
#include "lib/client_settings.h"
#include "lib/language.h"
#include "platform/message_bus.h"

// What the console main window owns and decides without widgets: the suite
// settings, the settings document as last read and its add-in view, the language,
// the help location, the menu rules of the installation's mode, and the command
// lines of the programs it starts. Pages are handed it (see the page registry).
namespace tw {

// How Deskwise was started.
struct ConsoleStart {
    std::string programFolder;           // with a trailing '/'
    std::vector<std::string> arguments;  // without the program's own name
};

// What the installation's mode, the settings document and the command line make
// of the menus.
struct ConsoleMenuRules {
    bool informationVisible = true;
    bool stressVisible = true;
    bool advancedSettingsEnabled = true;
    bool breakDebugVisible = false;
};

enum class InformationPage {
    ComputerHealthIssues,
    SafeWorkPractices,
    WorkstationSetup,
    RelatedInternetSites
};

enum class ReminderKind { MicroPause = 0, ExerciseBreak = 1 };

inline constexpr const char* kApplicationTitle = "Tidewell";

class ConsoleContext {
  public:
    explicit ConsoleContext(ConsoleStart start);
    ConsoleContext(const ConsoleContext&) = delete;
    ConsoleContext& operator=(const ConsoleContext&) = delete;

    // Loads the settings and the user's language, sets the help location and
    // writes the default settings document when there is none (an existing file,
    // even an empty one, is left alone). False, with Error naming the file, when
    // the default document cannot be written: the console cannot run without it.
    bool Open(std::string* error);

    TQRClientSettings& Settings() { return settings_; }
    const TClientAddInSettings& AddInSettings() const { return addInSettings_; }
    TVettLanguage& Language() { return language_; }
    const std::string& ProgramFolder() const { return start_.programFolder; }
    // The data folder, with a trailing '/'.
    const std::string& DataPath() const { return dataPath_; }
    // The folder or address prefix of the Information pages.
    const std::string& HelpBase() const { return helpBase_; }
    // True for a standalone installation, false for a managed one.
    bool Standalone() const { return settings_.PersonalEdition; }
    // The command line carries the switch d ("-d" or "/d", any case).
    bool HasDebugSwitch() const;

    // The settings document's full name when it exists, else empty.
    std::string GetSettingsFileName() const;
    // Reads the settings document again: its text, its lines ended by CR LF, into
    // SettingsXML and its add-in view. A document that is missing or cannot be
    // read leaves both as they were (SettingsFile is then empty or names it). One
    // that does not parse is kept as text, and SettingsFault says what is wrong.
    void LoadSettingsDocument();
    // The document's name when LoadSettingsDocument last found it, else empty.
    const std::string& SettingsFile() const { return settingsFile_; }
    const std::string& SettingsXML() const { return settingsXml_; }
    // Why the document last read does not parse, naming the file; empty when it does.
    const std::string& SettingsFault() const { return settingsFault_; }
    // The way out of a document that does not parse: it is kept beside itself under
    // a dated name, the default document takes its place and is read, and the other
    // programs are told. The name it was kept under, or nothing with the reason.
    std::optional<std::string> SetSettingsDocumentAside(std::string* error);

    // The menus as the mode decides: Advanced settings only when standalone; in a
    // managed installation the document is read, HideStressAssessor hides the
    // stress assessor and the Information menu shows only while HideHelp reads
    // true (the document holds HideConsoleHelp, so by default it is hidden).
    ConsoleMenuRules MenuRules();

    // "Tidewell - Personal Edition" or "Tidewell - Professional Edition".
    std::string Caption() const;
    // The wizard opens by itself on a standalone installation until it has run once.
    bool RozeZorDue() const;
    bool MarkRozeZorDone() const;

    // HelpBase followed by the page's file name.
    std::string InformationAddress(InformationPage page) const;
    // The reminder pop-up and its arguments: the window to report to and the kind.
    std::string PausebellProgram() const;
    static std::vector<std::string> PausebellArguments(platform::WindowHandle console, ReminderKind kind);
    // The diagnostic report program, when it is installed.
    std::optional<std::string> SysnoteProgram() const;

  private:
    std::string findHelpBase();

    ConsoleStart start_;
    TQRClientSettings settings_;
    TClientAddInSettings addInSettings_;
    TVettLanguage language_;
    std::string dataPath_;
    std::string helpBase_;
    std::string settingsFile_;
    std::string settingsXml_;
    std::string settingsFault_;
};

// Text with each of its lines (ended by CR LF, LF or CR, or by its end) followed
// by CR LF, as a list of lines gives it back.
std::string JoinedLines(std::string_view text);

}  // namespace tw
