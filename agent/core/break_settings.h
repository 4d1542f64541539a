#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "agent/core/break_cycle.h"
#include "lib/break_settings_table.h"

// The break settings the agent works by, read from the settings document in the
// data folder. A missing document, or a missing or empty element, gives the
// document's default value.
namespace tw {

class TClientAddInSettings;

enum class BreakKind { MicroPause = 0, ExerciseBreak = 1 };

// Which input counts as activity.
struct ActivityKinds {
    bool keyPress = DefaultBoolean(element::ActivityOnKeyPress);
    bool mouseClick = DefaultBoolean(element::ActivityOnMouseClick);
    bool mouseWheel = DefaultBoolean(element::ActivityOnMouseWheel);
    bool mouseMove = DefaultBoolean(element::ActivityOnMouseMove);

    bool any() const { return keyPress || mouseClick || mouseWheel || mouseMove; }
    bool operator==(const ActivityKinds&) const = default;
};

struct CycleSettings {
    bool enabled{};
    CycleTimings timings;
    bool visual{};           // the reminder shows a window
    bool sound{};            // the reminder plays a sound
    bool closeOnCycleEnd{};  // an ignored reminder closes when its cycle ends

    bool remind() const { return visual || sound; }
    bool operator==(const CycleSettings&) const = default;
};

// A cycle as the default document sets it.
CycleSettings DefaultCycleSettings(BreakKind kind);

// Every member starts from the default document's value.
struct BreakSettings {
    CycleSettings microPause = DefaultCycleSettings(BreakKind::MicroPause);
    CycleSettings exerciseBreak = DefaultCycleSettings(BreakKind::ExerciseBreak);
    bool enforcedBreak = DefaultBoolean(element::EBEnforcedBreak);     // the coach runs full screen
    std::string exerciseStyle{DefaultText(element::EBReminderStyle)};  // the coach's reminder style
    ActivityKinds activity;

    const CycleSettings& cycle(BreakKind kind) const {
        return kind == BreakKind::MicroPause ? microPause : exerciseBreak;
    }
    bool operator==(const BreakSettings&) const = default;
};

// The settings in a flattened document. Timings outside the ranges of the settings
// table (the ones the pop-ups accept) give that cycle's default timings, and Note
// says so.
BreakSettings ReadBreakSettings(const TClientAddInSettings& document, std::string* note = nullptr);

// The settings of DataPath + 10207.xml, the defaults when the file is missing.
// Nothing when it cannot be read or parsed; Message then gives the reason, and
// otherwise any note of ReadBreakSettings.
std::optional<BreakSettings> LoadBreakSettings(std::string_view dataPath, std::string* message = nullptr);

// The settings document as the agent tells the person about it, on its start line
// and in its tray: the settings (nothing when the document cannot be used) and which
// document they come from, or what is wrong with it, naming the file.
struct SettingsReading {
    std::optional<BreakSettings> settings;
    std::string source;   // "settings from <file>", or "default settings (no <file> yet)"
    std::string problem;  // empty, or the file and why it cannot be used, or what of it is not used
};
SettingsReading ReadSettingsDocument(std::string_view dataPath);

}  // namespace tw
