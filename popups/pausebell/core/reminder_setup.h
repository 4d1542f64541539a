#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "popups/core/actor_file.h"
#include "popups/core/reminder_sounds.h"

namespace tw {

class TClientAddInSettings;
class TVettLanguage;
struct PrefRecord;

// The texts of the reminder that are translated: the language file's section
// "Pausebell", keys MicroPauseCaption, MicroPauseHeading, ExerciseBreakCaption,
// ExerciseBreakHeading, ExerciseBreakMessage and ExerciseBreakHint (the two
// paragraphs of the exercise-break message). The defaults are the English texts.
struct ReminderTexts {
    std::string microPauseCaption = "Micropause Reminder";
    std::string microPauseHeading = "It's time for a micropause...";
    std::string exerciseBreakCaption = "Exercise Break Reminder";
    std::string exerciseBreakHeading = "It's time for an exercise break...";
    std::string exerciseBreakMessage =
        "It's time to take a break from the keyboard and mouse. You should try and do something completely "
        "different for a couple of minutes.";
    std::string exerciseBreakHint =
        "Make a coffee, do some filing - or try some of the exercises by clicking the Exercises button "
        "below.";
};

ReminderTexts LoadReminderTexts(TVettLanguage& language);

enum class PanelStyle { Office2003Silver, Office2003Blue };
enum class BarColour { Red, Green };

// Everything the reminder form shows and does, decided from the kind, the break
// preferences and the add-in settings: a plain value, so that the form reads no file.
struct ReminderSetup {
    ReminderKind kind = ReminderKind::MicroPause;
    std::string caption;
    std::string heading;
    std::string message;  // a quote, or the exercise-break message
    BarColour barColour = BarColour::Red;
    PanelStyle panelStyle = PanelStyle::Office2003Silver;
    std::string assistantStyle;
    std::optional<ActorDefinition> assistant;  // nothing: no assistant joins the reminder
    // The length of the break in seconds: the progress bar's maximum, which the
    // agent's seconds of rest taken reach when the break is over.
    int breakSeconds = 0;
    bool useVisual = false;
    bool useSound = false;
    std::string soundFile;  // full path; empty when the sound code picks no file
    bool showClose = false;
    bool showExercises = false;
};

// Nothing for a kind other than 0 or 1. NextQuote is asked only for a micro-pause.
// The assistant is left for the caller to read.
std::optional<ReminderSetup> PrepareReminder(uint8_t kind, const PrefRecord& pref,
                                             const TClientAddInSettings& settings,
                                             const std::string& programFolder, const ReminderTexts& texts,
                                             const std::function<std::string()>& nextQuote);

// How the reminder sounds: a file to play, or a number of simple beeps.
struct SoundPlan {
    std::string file;  // empty: beep instead
    int beeps = 0;
};

// Without a sound output device nothing is played; a file that does not exist is
// replaced by beeps: one when there is a device, ten when there is none.
SoundPlan PlanReminderSound(const std::string& soundFile, int outputDeviceCount);

}  // namespace tw
