#pragma once

#include <cstdint>
#include <string>

namespace tw {

class TClientAddInSettings;

// The user's micro-pause and exercise-break preferences as both pop-ups read them
// from the add-in settings: loaded once, range-checked as a whole, and replaced by
// the built-in defaults when any check fails. Each field is filled from the key of
// its own name.
struct PrefRecord {
    uint16_t MPCycleLength = 0;    // minutes between micro-pauses
    uint16_t MPRestDuration = 0;   // seconds of a micro-pause
    uint16_t MPWarningPeriod = 0;  // seconds of warning before a micro-pause
    bool UseMPVisual = false;
    bool UseMPSound = false;
    std::string MPReminderStyle;   // NoActor, standard or an actor file's base name
    int32_t MPReminderSound = 0;   // 1 soft, 2 normal, 3 loud
    std::string MPQuotesFile;      // base name of the quotes file
    uint16_t EBCycleLength = 0;    // minutes between exercise breaks
    uint16_t EBRestDuration = 0;   // minutes of an exercise break
    uint16_t EBWarningPeriod = 0;  // minutes of warning before an exercise break
    bool UseEBVisual = false;
    bool UseEBSound = false;
    bool EBEnforceStretchPad = false;
    std::string EBReminderStyle;
    int32_t EBReminderSound = 0;
    bool AlternateHandsOn = false;
    char StartHand = '\0';
    bool UseLeftHand = false;
    bool UseRightHand = false;
    bool UseBothHands = false;
    uint16_t LHCycleLength = 0;
    uint16_t RHCycleLength = 0;
    uint16_t BothHandsCycleLength = 0;
    bool Shakes = false;
    bool Turns = false;
    bool Extension = false;
    bool Curls = false;
    bool Vertical = false;
    bool Horizontal = false;
    bool Chin = false;
    bool Posture = false;
    bool Circles = false;
    bool Squeeze = false;
    bool Wrist = false;
    char MMPictureType = '\0';  // 'P' for photos
    // Speak the exercise descriptions: the document's DescExAudibly, which the
    // console's exercise page edits, or the key EBAudibleEx when it has none.
    bool EBAudibleEx = false;

    bool operator==(const PrefRecord&) const = default;
};

// Fills every field from Settings (a missing key gives 0, false, "" or '\0'; the
// 16-bit fields keep the low 16 bits of the number read, the 32-bit ones the low
// 32), then validates the record. Never fails.
void LoadPrefRecord(PrefRecord& pref, const TClientAddInSettings& settings);

// Sets every timing, switch, hand and exercise field to its default; the styles,
// sound codes and quotes file keep what they hold.
void SetDefaultPrefs(PrefRecord& pref);

// Runs all six range checks, reporting each failure to DebugMsg; when any failed,
// reports the timings and applies the defaults. True when every check passed.
bool ValidatePrefRecord(PrefRecord& pref);

}  // namespace tw
