#pragma once

#include <string>
#include <string_view>

// The break-reminder settings document (10207.xml in the data folder): the names
// of its elements, shared by the console that writes it and by the pop-ups and the
// agent that read it through TClientAddInSettings. Every setting is a child of
// Root; the two permission groups hold one Boolean member per lockable setting.
// Readers match these names without regard to case. The kinds and defaults of
// the elements are in lib/break_settings_table.h.
namespace tw {

inline constexpr std::string_view kBreakSettingsFileName = "10207.xml";
// The name upload records are made unique from: "10207-<GUID>.xml".
inline constexpr std::string_view kBreakSettingsFilePrefix = "10207";

namespace element {

inline constexpr std::string_view Root = "Root";

// Micro-pauses: cycle in minutes, rest and warning in seconds.
inline constexpr std::string_view MPCycleLength = "MPCycleLength";
inline constexpr std::string_view MPRestDuration = "MPRestDuration";
inline constexpr std::string_view MPWarningPeriod = "MPWarningPeriod";
inline constexpr std::string_view MPReminderSound = "MPReminderSound";  // 1 soft, 2 normal, 3 loud
inline constexpr std::string_view MPReminderStyle = "MPReminderStyle";  // NoActor, KeyboardKid, pig
inline constexpr std::string_view UseMPVisual = "UseMPVisual";
inline constexpr std::string_view UseMPSound = "UseMPSound";
inline constexpr std::string_view MPEnabled = "MPEnabled";
inline constexpr std::string_view MPQuotesFile =
    "MPQuotesFile";  // a quotes file name, no folder or extension

// Exercise breaks: all three timings in minutes.
inline constexpr std::string_view EBCycleLength = "EBCycleLength";
inline constexpr std::string_view EBRestDuration = "EBRestDuration";
inline constexpr std::string_view EBWarningPeriod = "EBWarningPeriod";
inline constexpr std::string_view EBReminderSound = "EBReminderSound";
inline constexpr std::string_view EBReminderStyle = "EBReminderStyle";  // NoActor, ShowEx, KeyboardKid, pig
inline constexpr std::string_view UseEBSound = "UseEBSound";
inline constexpr std::string_view UseEBVisual = "UseEBVisual";
// Spoken exercise descriptions under the pop-ups' own key, kept beside DescExAudibly;
// the coach reads it only from a file without DescExAudibly.
inline constexpr std::string_view EBAudibleEx = "EBAudibleEx";
inline constexpr std::string_view EBEnabled = "EBEnabled";
inline constexpr std::string_view EBEnforcedBreak = "EBEnforcedBreak";

// The pop-ups' close behaviour: 0 only once the break was taken, 1 at the end of the cycle.
inline constexpr std::string_view EBCloseOnCycleEnd = "EBCloseOnCycleEnd";
inline constexpr std::string_view MPCloseOnCycleEnd = "MPCloseOnCycleEnd";

// What the agent counts as activity.
inline constexpr std::string_view ActivityOnKeyPress = "ActivityOnKeyPress";
inline constexpr std::string_view ActivityOnMouseClick = "ActivityOnMouseClick";
inline constexpr std::string_view ActivityOnMouseWheel = "ActivityOnMouseWheel";
inline constexpr std::string_view ActivityOnMouseMove = "ActivityOnMouseMove";

// The exercises that take part in exercise breaks.
inline constexpr std::string_view Wrist = "Wrist";
inline constexpr std::string_view Squeeze = "Squeeze";
inline constexpr std::string_view Circles = "Circles";
inline constexpr std::string_view Chin = "Chin";
inline constexpr std::string_view Posture = "Posture";
inline constexpr std::string_view Horizontal = "Horizontal";
inline constexpr std::string_view Vertical = "Vertical";
inline constexpr std::string_view Extension = "Extension";
inline constexpr std::string_view Curls = "Curls";
inline constexpr std::string_view Turns = "Turns";
inline constexpr std::string_view Shakes = "Shakes";

inline constexpr std::string_view MMPictureType = "MMPictureType";  // only the first character counts

// The permission groups (managed installations only).
inline constexpr std::string_view MPPermissions = "MPPermissions";
inline constexpr std::string_view EBPermissions = "EBPermissions";
// Members standing for the three timings of a cycle; the other members are named
// like the setting they lock.
inline constexpr std::string_view MPBreakSet = "MPBreakSet";
inline constexpr std::string_view EBBreakSet = "EBBreakSet";

inline constexpr std::string_view BRSettingsDisplay = "BRSettingsDisplay";
// Spoken exercise descriptions as the exercise-break page shows and edits them, and
// as the exercise coach follows them.
inline constexpr std::string_view DescExAudibly = "DescExAudibly";
inline constexpr std::string_view HideStressAssessor = "HideStressAssessor";
inline constexpr std::string_view HideConsoleHelp = "HideConsoleHelp";

// Keys that readers ask for although no writer produces them. Stored documents and
// the programs rely on these differences, so they stay: the pop-ups read
// EBEnforceStretchPad (the document holds EBEnforcedBreak); the console reads
// HideHelp (the document holds HideConsoleHelp).
inline constexpr std::string_view EBEnforceStretchPad = "EBEnforceStretchPad";
inline constexpr std::string_view HideHelp = "HideHelp";

}  // namespace element

// The exercise-break reminder style ("Show excersies") that brings the exercise
// coach itself in place of the reminder.
inline constexpr std::string_view kShowExercisesStyle = "ShowEx";

// The add-in settings view's name of a group member: "MPPermissions.MPEnabled".
inline std::string PermissionKey(std::string_view group, std::string_view member) {
    return std::string(group) + "." + std::string(member);
}

// The upload record that every save drops into the CheckPoint folder of a managed
// installation, for the collector there.
namespace upload {

inline constexpr std::string_view BreakReminder = "BreakReminder";
// The record's schema; the collector recognises records by it.
inline constexpr std::string_view kNamespace = "urn:tidewell:schemas:break-reminder:1";
inline constexpr std::string_view User = "User";
inline constexpr std::string_view ComputerName = "ComputerName";
inline constexpr std::string_view SampleTime = "SampleTime";  // yyyymmdd_hhnnss, local time
inline constexpr std::string_view Sensor = "Sensor";
inline constexpr std::string_view kSensorValue = "2";
inline constexpr std::string_view UserId = "UserId";
inline constexpr std::string_view MissedBreak = "MissedBreak";
// The settings document's root is renamed to this inside the record.
inline constexpr std::string_view Settings = "Settings";

}  // namespace upload

}  // namespace tw
