#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "popups/stretchpad/core/coach_arguments.h"

namespace tw {

// How the coach's window is laid out for its mode.
enum class CoachLayout {
    Designed,    // no arguments: as designed, single border, centred
    Centred,     // an unnamed mode such as Demo: centred, single border
    Normal,      // mode normal: as designed, with the clock and its bar
    FullScreen,  // modes maximised and enforced: the whole screen, on top, kept in front
};

// The exercise break's clock: what the window shows about the time, which buttons
// it offers, and what each second brings. It knows nothing of widgets or timers: the
// window calls tick() once a second while the clock runs and shows the result.
class BreakClock {
  public:
    // The text the clock's line shows until the clock takes it over.
    static constexpr const char* kApprovalText =
        "These exercises have been checked and approved by an ergonomic specialist. See the Information "
        "Resources for more information about computer health issues.";

    // BreakMinutes: the exercise break's length (0 counts as 2).
    BreakClock(const CoachArguments& arguments, uint16_t breakMinutes);

    struct Tick {
        bool keepInFront = false;  // pin the window and bring it to the front
        bool closeNow = false;     // mode normal at the end of the break: close as by Close
    };
    Tick tick();

    CoachLayout layout() const { return layout_; }

    // The clock's line (the duration message); carriage returns break it.
    const std::string& durationText() const { return durationText_; }
    bool progressVisible() const { return progressVisible_; }
    int progressPosition() const { return progressPosition_; }  // 0 .. kProgressMaximum
    static constexpr int kProgressMaximum = 60;
    bool exitEnabled() const { return exitEnabled_; }
    bool closeVisible() const { return closeVisible_; }
    bool pauseVisible() const { return pauseVisible_; }
    // The break time has run out: a close now tells the reminder window.
    bool breakOver() const { return breakOver_; }
    // Whether the window may close without starting the break again: by its Close
    // button or Exit, or whenever its Close button shows. An enforced break closed
    // before its end (Alt+F4, the system) starts again as enforced.
    bool closesWithoutRestart(bool byCloseButton) const { return byCloseButton || closeVisible_; }

  private:
    std::string creationClockText(const CoachArguments& arguments) const;
    std::string minuteClockText() const;

    CoachLayout layout_ = CoachLayout::Designed;
    std::string mode_;
    int breakMinutes_ = 2;
    int elapsed_ = 0;
    int minutes_ = 0;
    int seconds_ = 0;
    std::string durationText_ = kApprovalText;
    bool progressVisible_ = false;
    int progressPosition_ = 0;
    bool exitEnabled_ = true;
    bool closeVisible_ = true;
    bool pauseVisible_ = true;
    bool breakOver_ = false;
};

}  // namespace tw
