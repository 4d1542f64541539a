/*
 * Every reader of these settings takes the element names from here, so one spelling is used
 * throughout. The units noted beside some names are the units in which their numbers are read.
 */
#pragma once

#include <string_view>

// The elements of the break settings document (10207.xml) that the agent reads,
// kept in one place.
namespace tw {

// The document these elements are read from.
inline constexpr std::string_view kSettingsDocumentName = "10207.xml";

// Micropause cycle: the cycle is in minutes, but the rest and warning are in seconds.
inline constexpr std::string_view kMPCycleLength = "MPCycleLength";      // minutes
inline constexpr std::string_view kMPRestDuration = "MPRestDuration";    // seconds
inline constexpr std::string_view kMPWarningPeriod = "MPWarningPeriod";  // seconds
inline constexpr std::string_view kUseMPVisual = "UseMPVisual";
inline constexpr std::string_view kUseMPSound = "UseMPSound";
inline constexpr std::string_view kMPEnabled = "MPEnabled";
inline constexpr std::string_view kMPCloseOnCycleEnd = "MPCloseOnCycleEnd";

// Exercise-break cycle: unlike the micropause, its rest and warning are also in minutes, so any
// conversion has to depend on the kind.
inline constexpr std::string_view kEBCycleLength = "EBCycleLength";      // minutes
inline constexpr std::string_view kEBRestDuration = "EBRestDuration";    // minutes
inline constexpr std::string_view kEBWarningPeriod = "EBWarningPeriod";  // minutes
inline constexpr std::string_view kEBReminderStyle = "EBReminderStyle";
inline constexpr std::string_view kUseEBSound = "UseEBSound";
inline constexpr std::string_view kUseEBVisual = "UseEBVisual";
inline constexpr std::string_view kEBEnabled = "EBEnabled";
inline constexpr std::string_view kEBEnforcedBreak = "EBEnforcedBreak";
inline constexpr std::string_view kEBCloseOnCycleEnd = "EBCloseOnCycleEnd";

// The kinds of input that may count as activity.
inline constexpr std::string_view kActivityOnKeyPress = "ActivityOnKeyPress";
inline constexpr std::string_view kActivityOnMouseClick = "ActivityOnMouseClick";
inline constexpr std::string_view kActivityOnMouseWheel = "ActivityOnMouseWheel";
inline constexpr std::string_view kActivityOnMouseMove = "ActivityOnMouseMove";

}  // namespace tw
