#pragma once

#include <string_view>

// The names of the settings document's elements that the pop-ups read. Readers
// match them without regard to case.
namespace tw {

inline constexpr std::string_view kBreakSettingsFileName = "10207.xml";
// Per-user variants of the document are named "10207-<user id>.xml".
inline constexpr std::string_view kBreakSettingsFilePrefix = "10207";

namespace element {

inline constexpr std::string_view MPCycleLength = "MPCycleLength";
inline constexpr std::string_view MPRestDuration = "MPRestDuration";
inline constexpr std::string_view MPWarningPeriod = "MPWarningPeriod";
inline constexpr std::string_view MPReminderSound = "MPReminderSound";
inline constexpr std::string_view MPReminderStyle = "MPReminderStyle";
inline constexpr std::string_view UseMPVisual = "UseMPVisual";
inline constexpr std::string_view UseMPSound = "UseMPSound";
inline constexpr std::string_view MPQuotesFile = "MPQuotesFile";

inline constexpr std::string_view EBCycleLength = "EBCycleLength";
inline constexpr std::string_view EBRestDuration = "EBRestDuration";
inline constexpr std::string_view EBWarningPeriod = "EBWarningPeriod";
inline constexpr std::string_view EBReminderSound = "EBReminderSound";
inline constexpr std::string_view EBReminderStyle = "EBReminderStyle";
inline constexpr std::string_view UseEBSound = "UseEBSound";
inline constexpr std::string_view UseEBVisual = "UseEBVisual";
inline constexpr std::string_view EBAudibleEx = "EBAudibleEx";

inline constexpr std::string_view EBCloseOnCycleEnd = "EBCloseOnCycleEnd";
inline constexpr std::string_view MPCloseOnCycleEnd = "MPCloseOnCycleEnd";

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

inline constexpr std::string_view MMPictureType = "MMPictureType";

// The pop-ups read the enforced-break switch under this name, which the document
// does not hold (it names it EBEnforcedBreak): stored documents rely on that.
inline constexpr std::string_view EBEnforceStretchPad = "EBEnforceStretchPad";

}  // namespace element
}  // namespace tw
