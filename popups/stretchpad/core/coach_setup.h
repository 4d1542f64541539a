#pragma once

#include <cstdint>
#include <string>

#include "popups/core/pref_record.h"
#include "popups/stretchpad/core/voice_source.h"

namespace tw {

class TCustomQRSettings;

// Everything the coach reads at its start, so that the window reads no file: the
// break preferences from the add-in settings file that applies, where the voice
// files live and where they are installed from, and the exercise the rotation goes
// on from.
struct CoachSetup {
    PrefRecord pref;
    std::string soundsFolder;   // the data folder's Sounds/
    VoiceSource voiceSource;    // where missing voice files are installed from
    uint16_t breakMinutes = 2;  // EBRestDuration, 0 counting as 2
    std::string restartStyle;   // EBReminderStyle
    int exerciseIndex = 0;      // NextExerciseIndex
};

// Reads the setup through Settings (the user's registry and data folder) and the
// program folder (with '/'); advances ExerciseIndex. Never fails: what cannot be
// read gives the defaults.
CoachSetup ReadCoachSetup(const TCustomQRSettings& settings, const std::string& programFolder);

}  // namespace tw
