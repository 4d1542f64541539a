#pragma once

// The elements of the break settings document (10207.xml) that the agent reads,
// kept in one place.
namespace tw {

inline constexpr const char* kSettingsDocumentName = "10207.xml";

inline constexpr const char* kMPCycleLength = "MPCycleLength";      // minutes
inline constexpr const char* kMPRestDuration = "MPRestDuration";    // seconds
inline constexpr const char* kMPWarningPeriod = "MPWarningPeriod";  // seconds
inline constexpr const char* kUseMPVisual = "UseMPVisual";
inline constexpr const char* kUseMPSound = "UseMPSound";
inline constexpr const char* kMPEnabled = "MPEnabled";
inline constexpr const char* kMPCloseOnCycleEnd = "MPCloseOnCycleEnd";

inline constexpr const char* kEBCycleLength = "EBCycleLength";      // minutes
inline constexpr const char* kEBRestDuration = "EBRestDuration";    // minutes
inline constexpr const char* kEBWarningPeriod = "EBWarningPeriod";  // minutes
inline constexpr const char* kEBReminderStyle = "EBReminderStyle";
inline constexpr const char* kUseEBSound = "UseEBSound";
inline constexpr const char* kUseEBVisual = "UseEBVisual";
inline constexpr const char* kEBEnabled = "EBEnabled";
inline constexpr const char* kEBEnforcedBreak = "EBEnforcedBreak";
inline constexpr const char* kEBCloseOnCycleEnd = "EBCloseOnCycleEnd";

inline constexpr const char* kActivityOnKeyPress = "ActivityOnKeyPress";
inline constexpr const char* kActivityOnMouseClick = "ActivityOnMouseClick";
inline constexpr const char* kActivityOnMouseWheel = "ActivityOnMouseWheel";
inline constexpr const char* kActivityOnMouseMove = "ActivityOnMouseMove";

}  // namespace tw
