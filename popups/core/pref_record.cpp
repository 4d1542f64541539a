/*
 * Turns the add-in settings into a PrefRecord and keeps its timings within the settings table's
 * ranges. LoadPrefRecord reads each field by key, cutting numbers down to 16 or 32 bits, and then
 * hands the record to ValidatePrefRecord. ValidatePrefRecord runs six timing checks and logs each
 * failure and then the timings. On any failure it calls SetDefaultPrefs, which overwrites the
 * timing, switch, hand and exercise fields but leaves the styles, sound codes and quotes file as
 * they were read. The helpers above decide how the hand keys and the spoken-description switch are
 * read.
 */
#include "popups/core/pref_record.h"

#include <algorithm>
#include <string>

#include "lib/addin_settings.h"
#include "lib/break_settings_table.h"
#include "lib/strings.h"
#include "popups/core/debug_msg.h"

namespace tw {
namespace {

// The hand-alternation keys belong to the record alone: the settings document has
// no element for them, so their defaults apply.
constexpr std::string_view kAlternateHandsOn = "AlternateHandsOn";
constexpr std::string_view kStartHand = "StartHand";
constexpr std::string_view kUseLeftHand = "UseLeftHand";
constexpr std::string_view kUseRightHand = "UseRightHand";
constexpr std::string_view kUseBothHands = "UseBothHands";
constexpr std::string_view kLHCycleLength = "LHCycleLength";
constexpr std::string_view kRHCycleLength = "RHCycleLength";
constexpr std::string_view kBothHandsCycleLength = "BothHandsCycleLength";

constexpr int16_t kDebugLevel = 5;

// Keeps the low 16 bits of the stored number: -1 becomes 65535 and 65541 becomes 5, and the range
// checks see those values.
uint16_t word(const TClientAddInSettings& settings, std::string_view name) {
    return static_cast<uint16_t>(settings.GetInt64(name));
}

// Goes through uint32_t to keep the low 32 bits, so 4294967298 gives 2.
int32_t integer(const TClientAddInSettings& settings, std::string_view name) {
    return static_cast<int32_t>(static_cast<uint32_t>(settings.GetInt64(name)));
}

// True when some line's text before its first '=' matches Key under SameText; a line with no '='
// is compared whole. Only the key's presence counts, not its value.
bool holdsKey(const TClientAddInSettings& settings, std::string_view key) {
    return std::any_of(settings.Lines().begin(), settings.Lines().end(), [key](const std::string& line) {
        return SameText(std::string_view(line).substr(0, line.find('=')), key);
    });
}

// The switch the console's exercise page shows and writes, DescExAudibly, when the
// document holds it: the default document and the set-up wizard leave the record's
// own key EBAudibleEx off while the page shows the switch on. Files that hold only
// the record's key keep being read by it.
bool spokenDescriptions(const TClientAddInSettings& settings) {
    // An empty DescExAudibly still counts as present, so it wins and reads false even when
    // EBAudibleEx is on.
    return settings.GetBool(holdsKey(settings, element::DescExAudibly) ? element::DescExAudibly
                                                                       : element::EBAudibleEx);
}

// Pairs a check's result with the message logged when it fails. All results are computed before
// any logging, so every failure gets reported.
struct RangeCheck {
    bool passed;
    const char* message;
};

}  // namespace

// The reads do not depend on each other's order; only the validation must come last, because it
// may replace most of what was read.
void LoadPrefRecord(PrefRecord& pref, const TClientAddInSettings& settings) {
    namespace e = element;
    pref.MPCycleLength = word(settings, e::MPCycleLength);
    pref.MPRestDuration = word(settings, e::MPRestDuration);
    pref.MPWarningPeriod = word(settings, e::MPWarningPeriod);
    pref.UseMPVisual = settings.GetBool(e::UseMPVisual);
    pref.UseMPSound = settings.GetBool(e::UseMPSound);
    pref.MPReminderStyle = settings.GetValue(e::MPReminderStyle);
    pref.MPReminderSound = integer(settings, e::MPReminderSound);
    pref.MPQuotesFile = settings.GetValue(e::MPQuotesFile);
    pref.EBCycleLength = word(settings, e::EBCycleLength);
    pref.EBRestDuration = word(settings, e::EBRestDuration);
    pref.EBWarningPeriod = word(settings, e::EBWarningPeriod);
    pref.UseEBVisual = settings.GetBool(e::UseEBVisual);
    pref.UseEBSound = settings.GetBool(e::UseEBSound);
    pref.EBEnforceStretchPad = settings.GetBool(e::EBEnforceStretchPad);
    pref.EBReminderStyle = settings.GetValue(e::EBReminderStyle);
    pref.EBReminderSound = integer(settings, e::EBReminderSound);
    pref.AlternateHandsOn = settings.GetBool(kAlternateHandsOn);
    // The stored text's first character, so "Right" gives 'R'. A record that passes its checks
    // keeps whatever the hand keys read, including false and '\0' when they are absent.
    pref.StartHand = settings.GetCharValue(kStartHand);
    pref.UseLeftHand = settings.GetBool(kUseLeftHand);
    pref.UseRightHand = settings.GetBool(kUseRightHand);
    pref.UseBothHands = settings.GetBool(kUseBothHands);
    pref.LHCycleLength = word(settings, kLHCycleLength);
    pref.RHCycleLength = word(settings, kRHCycleLength);
    pref.BothHandsCycleLength = word(settings, kBothHandsCycleLength);
    pref.Shakes = settings.GetBool(e::Shakes);
    pref.Turns = settings.GetBool(e::Turns);
    pref.Extension = settings.GetBool(e::Extension);
    pref.Curls = settings.GetBool(e::Curls);
    pref.Vertical = settings.GetBool(e::Vertical);
    pref.Horizontal = settings.GetBool(e::Horizontal);
    pref.Chin = settings.GetBool(e::Chin);
    pref.Posture = settings.GetBool(e::Posture);
    pref.Circles = settings.GetBool(e::Circles);
    pref.Squeeze = settings.GetBool(e::Squeeze);
    pref.Wrist = settings.GetBool(e::Wrist);
    pref.MMPictureType = settings.GetCharValue(e::MMPictureType);
    pref.EBAudibleEx = spokenDescriptions(settings);
    // The result is dropped because a failed check has already reset the record.
    ValidatePrefRecord(pref);
}

void SetDefaultPrefs(PrefRecord& pref) {
    // The document's defaults, except where the element table gives the record's own.
    namespace e = element;
    // Asks the element table for the record's own default where it has one. MPCycleLength comes
    // out 4 here, while the default document holds 5.
    constexpr DefaultOf kOwn = DefaultOf::PrefRecord;
    pref.MPCycleLength = DefaultInteger(e::MPCycleLength, kOwn);
    pref.MPRestDuration = DefaultInteger(e::MPRestDuration, kOwn);
    pref.MPWarningPeriod = DefaultInteger(e::MPWarningPeriod, kOwn);
    pref.UseMPVisual = DefaultBoolean(e::UseMPVisual, kOwn);
    pref.UseMPSound = DefaultBoolean(e::UseMPSound, kOwn);
    pref.EBCycleLength = DefaultInteger(e::EBCycleLength, kOwn);
    pref.EBRestDuration = DefaultInteger(e::EBRestDuration, kOwn);
    pref.EBWarningPeriod = DefaultInteger(e::EBWarningPeriod, kOwn);
    pref.UseEBVisual = DefaultBoolean(e::UseEBVisual, kOwn);
    pref.UseEBSound = DefaultBoolean(e::UseEBSound, kOwn);
    // The record's own keys, which the document does not hold.
    pref.EBEnforceStretchPad = false;
    pref.AlternateHandsOn = false;
    pref.StartHand = 'L';
    pref.UseLeftHand = true;
    pref.UseRightHand = true;
    pref.UseBothHands = false;
    pref.LHCycleLength = 5;
    pref.RHCycleLength = 5;
    pref.BothHandsCycleLength = 5;
    pref.Shakes = DefaultBoolean(e::Shakes, kOwn);
    pref.Turns = DefaultBoolean(e::Turns, kOwn);
    pref.Extension = DefaultBoolean(e::Extension, kOwn);
    pref.Curls = DefaultBoolean(e::Curls, kOwn);
    pref.Vertical = DefaultBoolean(e::Vertical, kOwn);
    pref.Horizontal = DefaultBoolean(e::Horizontal, kOwn);
    pref.Chin = DefaultBoolean(e::Chin, kOwn);
    pref.Posture = DefaultBoolean(e::Posture, kOwn);
    pref.Circles = DefaultBoolean(e::Circles, kOwn);
    pref.Squeeze = DefaultBoolean(e::Squeeze, kOwn);
    pref.Wrist = DefaultBoolean(e::Wrist, kOwn);
    // Only the first character counts: 'P' for the pictures of Photos.
    pref.MMPictureType = DefaultText(e::MMPictureType, kOwn).front();
    pref.EBAudibleEx = DefaultBoolean(e::EBAudibleEx, kOwn);
    // On a failed validation this is the last message logged, after the two lines of timings.
    DebugMsg("The default preferences have just been set", kDebugLevel);
}

bool ValidatePrefRecord(PrefRecord& pref) {
    // The ranges are the settings table's. Bounds derived from other fields are
    // computed in signed arithmetic, so a warning period of 0 gives a negative upper
    // bound that rejects every rest.
    const int32_t mpCycle = pref.MPCycleLength;
    const int32_t mpRest = pref.MPRestDuration;
    const int32_t mpWarning = pref.MPWarningPeriod;
    const int32_t ebCycle = pref.EBCycleLength;
    const int32_t ebRest = pref.EBRestDuration;
    const int32_t ebWarning = pref.EBWarningPeriod;
    namespace e = element;
    // Each check is given the timing that encloses it: a rest is bounded by its warning and a
    // warning by its cycle. A cycle has no enclosing timing and is given 0.
    const RangeCheck checks[] = {
        {IsAccepted(AcceptedTiming(e::MPCycleLength), mpCycle, 0), "ERROR: Pref.MPCycleLength out of range"},
        {IsAccepted(AcceptedTiming(e::MPRestDuration), mpRest, mpWarning),
         "ERROR: Pref.MPBreakLength out of range"},
        {IsAccepted(AcceptedTiming(e::MPWarningPeriod), mpWarning, mpCycle),
         "ERROR: Pref.MPWarningTime out of range"},
        {IsAccepted(AcceptedTiming(e::EBCycleLength), ebCycle, 0), "ERROR: Pref.EBCycleLength out of range"},
        {IsAccepted(AcceptedTiming(e::EBRestDuration), ebRest, ebWarning),
         "ERROR: Pref.EBBreakLength out of range"},
        {IsAccepted(AcceptedTiming(e::EBWarningPeriod), ebWarning, ebCycle),
         "ERROR: Pref.EBWarningTime out of range"},
    };
    bool valid = true;
    // No early exit: with MPCycleLength 21 and EBRestDuration 5, both messages are logged, in the
    // table's order.
    for (const RangeCheck& check : checks) {
        if (!check.passed) {
            DebugMsg(check.message, kDebugLevel);
            valid = false;
        }
    }
    if (valid) return true;
    // Logged only on failure, with the values as the checks saw them, so a stored -1 shows as
    // 65535.
    DebugMsg("MPCycleLength=" + std::to_string(mpCycle) + ", MPBreakLength=" + std::to_string(mpRest) +
                 ", MPWarningTime=" + std::to_string(mpWarning),
             kDebugLevel);
    DebugMsg("EBCycleLength=" + std::to_string(ebCycle) + ", EBBreakLength=" + std::to_string(ebRest) +
                 ", EBWarningTime=" + std::to_string(ebWarning),
             kDebugLevel);
    // The whole record is reset even when only one check failed, including the fields that passed.
    SetDefaultPrefs(pref);
    return false;
}

}  // namespace tw
