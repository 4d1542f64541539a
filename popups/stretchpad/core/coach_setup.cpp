/*
 * Gathers everything the coach needs at its start into one CoachSetup. The add-in settings file
 * that matches the user and step supplies the preferences; when none is found, the default break
 * settings file is used instead. The break length and restart style are then taken from those
 * preferences.
 */
#include "popups/stretchpad/core/coach_setup.h"

#include "lib/addin_settings.h"
#include "lib/break_settings_elements.h"
#include "lib/client_settings.h"
#include "popups/core/addin_settings_file.h"
#include "popups/core/reminder_sounds.h"
#include "popups/stretchpad/core/exercise_rotation.h"

namespace tw {

CoachSetup ReadCoachSetup(const TCustomQRSettings& settings, const std::string& programFolder) {
    CoachSetup setup;
    TClientAddInSettings addInSettings;
    const std::string found =
        FindStretchpadSettingsFile(settings.DataPath, ReadUserId(settings), ReadStepId(settings));
    LoadAddInSettingsFile(addInSettings,
                          found.empty() ? settings.DataPath + std::string(kBreakSettingsFileName) : found);
    LoadPrefRecord(setup.pref, addInSettings);
    setup.soundsFolder = settings.DataPath + std::string(kSoundsFolder);
    setup.voiceSource = ReadVoiceSource(settings, programFolder);
    setup.breakMinutes = setup.pref.EBRestDuration == 0 ? 2 : setup.pref.EBRestDuration;
    setup.restartStyle = setup.pref.EBReminderStyle;
    // This call also writes the next index back to the settings, so each start of the coach moves
    // the rotation on by one.
    setup.exerciseIndex = NextExerciseIndex(settings);
    return setup;
}

}  // namespace tw
