#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "agent/core/break_cycle.h"

// The break settings the agent works by, read from the settings document in the
// data folder. A missing document, or a missing or empty element, gives the
// document's default value.
namespace tw {

class TClientAddInSettings;

enum class BreakKind { MicroPause = 0, ExerciseBreak = 1 };

// Which input counts as activity.
struct ActivityKinds {
    bool keyPress = true;
    bool mouseClick = true;
    bool mouseWheel = true;
    bool mouseMove = false;

    bool any() const { return keyPress || mouseClick || mouseWheel || mouseMove; }
    bool operator==(const ActivityKinds&) const = default;
};

struct CycleSettings {
    bool enabled = true;
    CycleTimings timings;
    bool visual = true;            // the reminder shows a window
    bool sound = true;             // the reminder plays a sound
    bool closeOnCycleEnd = false;  // an ignored reminder closes when its cycle ends

    bool remind() const { return visual || sound; }
    bool operator==(const CycleSettings&) const = default;
};

struct BreakSettings {
    CycleSettings microPause{true, {300, 15, 10}, true, true, false};
    CycleSettings exerciseBreak{true, {1800, 300, 120}, true, true, true};
    bool enforcedBreak = false;             // exercise breaks run the coach full screen
    std::string exerciseStyle = "NoActor";  // the coach's reminder style
    ActivityKinds activity;

    const CycleSettings& cycle(BreakKind kind) const {
        return kind == BreakKind::MicroPause ? microPause : exerciseBreak;
    }
    bool operator==(const BreakSettings&) const = default;
};

// The settings in a flattened document. Timings that do not fit together (rest
// shorter than warning, warning shorter than the cycle) give that cycle's default
// timings, and Note says so.
BreakSettings ReadBreakSettings(const TClientAddInSettings& document, std::string* note = nullptr);

// The settings of DataPath + 10207.xml, the defaults when the file is missing.
// Nothing when it cannot be read or parsed; Message then gives the reason, and
// otherwise any note of ReadBreakSettings.
std::optional<BreakSettings> LoadBreakSettings(std::string_view dataPath, std::string* message = nullptr);

}  // namespace tw
