/*
 * Gathers what one reminder shows from what is on disk. It loads the client settings and fills a
 * PrefRecord from the add-in settings file that FindPausebellSettingsFile names, or from the
 * defaults when it names none. It then hands the preferences, the translated texts and a quote
 * callback to PrepareReminder, and last of all reads the assistant's actor file into the finished
 * setup.
 */
#include "popups/pausebell/core/reminder_reader.h"

#include "lib/addin_settings.h"
#include "lib/break_settings_elements.h"
#include "lib/client_settings.h"
#include "lib/language.h"
#include "lib/logger.h"
#include "popups/core/addin_settings_file.h"
#include "popups/core/pref_record.h"
#include "popups/core/quotes.h"
#include "popups/pausebell/core/assistant_choice.h"

namespace tw {

std::optional<ReminderSetup> ReadReminderSetup(uint8_t kind, const std::string& programFolder,
                                               const std::string& languageFolder) {
    TQRClientSettings settings;
    settings.Load(false);
    TClientAddInSettings addInSettings;
    const std::string file = FindPausebellSettingsFile(settings.DataPath, ReadStepId(settings));
    PrefRecord pref;
    if (file.empty()) {
        // A new user has no settings document yet: the defaults, and no range check
        // to fail on an empty record.
        SetDefaultPrefs(pref);
    } else {
        LoadAddInSettingsFile(addInSettings, file);
        LoadPrefRecord(pref, addInSettings);
    }
    TVettLanguage language;
    language.SetLanguageFolder(languageFolder);
    // The lambda holds settings and addInSettings by reference and runs inside PrepareReminder,
    // which calls it only for a micro-pause, so an exercise break never moves the quote on.
    std::optional<ReminderSetup> setup = PrepareReminder(
        kind, pref, addInSettings, programFolder, LoadReminderTexts(language),
        [&] { return NextQuote(settings, programFolder, addInSettings.GetValue(element::MPQuotesFile)); });
    // An unknown kind returns here, before any assistant file is looked up.
    if (!setup) return std::nullopt;
    if (const std::optional<std::string> file = AssistantFile(programFolder, setup->assistantStyle)) {
        std::string error;
        setup->assistant = ReadActorFile(*file, &error);
        // A failed read leaves assistant empty, and the reminder is still shown, only without the
        // assistant.
        if (!setup->assistant) TLogger::Trace("[REMINDER] No assistant: " + error);
    }
    return setup;
}

}  // namespace tw
