/*
 * Turns a reminder kind and the user's preferences into a ReminderSetup and decides how it sounds.
 * LoadReminderTexts lays the translated strings over the English defaults. PrepareReminder picks
 * each kind's texts, colours, rest length, sound path and buttons, and asks the quote callback
 * only for a micro-pause. PlanReminderSound then chooses between playing the sound file and
 * beeping, from the number of output devices and whether the file exists.
 */
#include "popups/pausebell/core/reminder_setup.h"

#include <filesystem>

#include "lib/addin_settings.h"
#include "lib/break_settings_elements.h"
#include "lib/language.h"
#include "popups/core/pref_record.h"

namespace tw {
namespace {

// The language file's section that every key of LoadReminderTexts is looked up in.
constexpr std::string_view kTextSection = "Pausebell";

// The exercise-break message's paragraphs are parted by LF CR LF CR.
constexpr std::string_view kParagraphBreak = "\n\r\n\r";

// A micro-pause's rest is set in seconds, an exercise break's in minutes.
constexpr int kSecondsPerMinute = 60;

// Plain concatenation, so any path separator must already end programFolder or come with
// kSoundsFolder. An empty result means the code picks no sound file.
std::string soundPath(const std::string& programFolder, ReminderKind kind, int32_t code) {
    const std::optional<std::string_view> name = ReminderSoundName(kind, code);
    return name ? programFolder + std::string(kSoundsFolder) + std::string(*name) : std::string();
}

}  // namespace

ReminderTexts LoadReminderTexts(TVettLanguage& language) {
    ReminderTexts texts;
    // Each field's current value, the English default, is passed to GetText along with its key, so
    // a text that is not translated keeps that default.
    for (auto [key, text] : {std::pair{"MicroPauseCaption", &texts.microPauseCaption},
                             std::pair{"MicroPauseHeading", &texts.microPauseHeading},
                             std::pair{"ExerciseBreakCaption", &texts.exerciseBreakCaption},
                             std::pair{"ExerciseBreakHeading", &texts.exerciseBreakHeading},
                             std::pair{"ExerciseBreakMessage", &texts.exerciseBreakMessage},
                             std::pair{"ExerciseBreakHint", &texts.exerciseBreakHint}}) {
        *text = language.GetText(key, *text, kTextSection);
    }
    return texts;
}

std::optional<ReminderSetup> PrepareReminder(uint8_t kind, const PrefRecord& pref,
                                             const TClientAddInSettings& settings,
                                             const std::string& programFolder, const ReminderTexts& texts,
                                             const std::function<std::string()>& nextQuote) {
    ReminderSetup setup;
    // Kind 0 is a micro-pause and kind 1 an exercise break; any other value falls through to
    // nothing.
    if (kind == static_cast<uint8_t>(ReminderKind::MicroPause)) {
        setup.kind = ReminderKind::MicroPause;
        setup.caption = texts.microPauseCaption;
        setup.heading = texts.microPauseHeading;
        setup.barColour = BarColour::Red;
        setup.assistantStyle = pref.MPReminderStyle;
        setup.panelStyle = PanelStyle::Office2003Silver;
        setup.useVisual = pref.UseMPVisual;
        setup.useSound = pref.UseMPSound;
        setup.soundFile = soundPath(programFolder, setup.kind, pref.MPReminderSound);
        // Already in seconds, unlike the exercise break's rest below.
        setup.breakSeconds = pref.MPRestDuration;
        setup.message = nextQuote();
        setup.showClose = settings.GetBool(element::MPCloseOnCycleEnd);
    } else if (kind == static_cast<uint8_t>(ReminderKind::ExerciseBreak)) {
        setup.kind = ReminderKind::ExerciseBreak;
        setup.caption = texts.exerciseBreakCaption;
        setup.heading = texts.exerciseBreakHeading;
        setup.barColour = BarColour::Green;
        setup.assistantStyle = pref.EBReminderStyle;
        setup.panelStyle = PanelStyle::Office2003Blue;
        setup.useVisual = pref.UseEBVisual;
        setup.useSound = pref.UseEBSound;
        setup.soundFile = soundPath(programFolder, setup.kind, pref.EBReminderSound);
        // Minutes become the bar's maximum in seconds: a rest of 5 minutes gives 300.
        setup.breakSeconds = pref.EBRestDuration * kSecondsPerMinute;
        // The reminder form drops the CRs, so the two paragraphs show with a blank line between
        // them.
        setup.message = texts.exerciseBreakMessage + std::string(kParagraphBreak) + texts.exerciseBreakHint;
        // Only an exercise break offers the Exercises button.
        setup.showExercises = true;
        setup.showClose = settings.GetBool(element::EBCloseOnCycleEnd);
    } else {
        return std::nullopt;
    }
    return setup;
}

// Worked cases: with no devices the file is dropped and the plan is 10 beeps. With one device and
// an existing file the plan is that file and 0 beeps. With one device and a missing or empty path
// it is 1 beep. The error_code overload of is_regular_file does not throw, so an unreadable path
// also counts as missing.
SoundPlan PlanReminderSound(const std::string& soundFile, int outputDeviceCount) {
    const int beeps = outputDeviceCount >= 1 ? 1 : 10;
    const std::string file = outputDeviceCount < 1 ? std::string() : soundFile;
    std::error_code error;
    if (!file.empty() && std::filesystem::is_regular_file(file, error)) return {file, 0};
    return {std::string(), beeps};
}

}  // namespace tw
