/*
 * Keeps the exercise break's clock state. The constructor derives the layout, starting text,
 * buttons and progress from the mode and any seconds already taken, and tick() advances that state
 * one second at a time. Elapsed seconds drive the progress bar, while a separate
 * minutes-and-seconds pair drives the minute text and the end-of-break switch that restores the
 * buttons. The fourth argument seeds that pair when it is given. In both texts a carriage return
 * puts the heading on a line of its own.
 */
#include "popups/stretchpad/core/break_clock.h"

#include <algorithm>

namespace tw {
namespace {

constexpr const char* kEnforcedHeading = "Enforced Exercise Break: ";
constexpr const char* kNonEnforcedHeading = "Non enforced Exercise Break: ";
constexpr const char* kPlainHeading = "Exercise Break: ";
constexpr const char* kLineBreak = "\r";

std::string minutesToGo(int left) {
    return left == 1 ? "1 minute to go" : std::to_string(left) + " minutes to go";
}

std::string minutesElapsed(int minutes) {
    return minutes == 1 ? "1 minute elapsed" : std::to_string(minutes) + " minutes elapsed";
}

}  // namespace

// A breakMinutes of 0 is read as 2. With 150 seconds given and a 2-minute break, elapsed_ is
// capped at 120.
BreakClock::BreakClock(const CoachArguments& arguments, uint16_t breakMinutes)
    : mode_(arguments.mode), breakMinutes_(breakMinutes == 0 ? 2 : breakMinutes) {
    // The seconds already taken count towards this break, but no further than its end.
    elapsed_ = std::min(arguments.elapsedSeconds, breakMinutes_ * 60);
    // With no arguments the layout stays Designed, and the approval text, the buttons and the
    // hidden bar keep their defaults.
    if (arguments.any) {
        const bool enforced = mode_ == "enforced";
        const bool named = enforced || mode_ == "maximised" || mode_ == "normal";
        // Any mode other than the three named ones, demo included, only centres the window and
        // keeps the approval text at creation.
        if (!named) {
            layout_ = CoachLayout::Centred;
        } else {
            layout_ = mode_ == "normal" ? CoachLayout::Normal : CoachLayout::FullScreen;
            progressVisible_ = true;
            durationText_ = creationClockText(arguments);
            // An enforced break hides Close and Pause and disables Exit until tick() finds the
            // minutes have run out.
            if (enforced) {
                exitEnabled_ = false;
                closeVisible_ = false;
                pauseVisible_ = false;
            }
        }
        // For example, 90 seconds given sets minutes_ to 1 and seconds_ to 30.
        if (arguments.secondsText) {
            minutes_ = elapsed_ / 60;
            seconds_ = elapsed_ % 60;
        }
    }
    // The bar runs from 0 to 60 whatever the break length: 90 s of a 2-minute break gives position
    // 45.
    progressPosition_ = elapsed_ / breakMinutes_;
}

std::string BreakClock::creationClockText(const CoachArguments& arguments) const {
    const bool enforced = mode_ == "enforced";
    const std::string heading = enforced ? kEnforcedHeading : kPlainHeading;
    if (!arguments.secondsText) {
        const std::string toGo =
            breakMinutes_ == 1 ? "1 minute to go." : std::to_string(breakMinutes_) + " minutes to go";
        return heading + kLineBreak + "0 minutes elapsed, " + toGo;
    }
    // Only whole minutes already taken are shown, and the minutes left never go below 0.
    const int m = elapsed_ / 60;
    const int left = std::max(breakMinutes_ - m, 0);
    // A clock that is not enforced and has exactly one minute left takes the non-enforced heading.
    // For example, a 2-minute break with 60 s taken gives "Non enforced Exercise Break:", then "1
    // minute elapsed, 1 minute to go".
    if (!enforced && left == 1)
        return std::string(kNonEnforcedHeading) + kLineBreak + minutesElapsed(m) + ", 1 minute to go";
    return heading + kLineBreak + minutesElapsed(m) + ", " + minutesToGo(left);
}

std::string BreakClock::minuteClockText() const {
    // The heading says what the window does: only an enforced window is enforced.
    std::string text = mode_ == "enforced" ? kEnforcedHeading : kNonEnforcedHeading;
    text += kLineBreak;
    text += minutesElapsed(minutes_);
    // No "to go" part is added when left is 0 or less, so the text at the end shows only the
    // elapsed minutes.
    const int left = breakMinutes_ - minutes_;
    if (left == 1) text += ", 1 minute to go";
    if (left > 1) text += ", " + std::to_string(left) + " minutes to go";
    return text;
}

BreakClock::Tick BreakClock::tick() {
    Tick result;
    // Only the full-screen layouts ask to be pinned in front, and they ask on every tick.
    result.keepInFront = layout_ == CoachLayout::FullScreen;
    // Once elapsed_ reaches the break's length, the bar is hidden and the break reported over. The
    // minute counter below keeps running regardless.
    if (elapsed_ >= breakMinutes_ * 60) {
        progressVisible_ = false;
        breakOver_ = true;
    } else {
        ++elapsed_;
        // The bar steps once every breakMinutes seconds: with a 3-minute break, elapsed 3, 6 and 9
        // give positions 1, 2 and 3.
        if (elapsed_ % breakMinutes_ == 0) progressPosition_ = elapsed_ / breakMinutes_;
    }
    // Most ticks stop here. Only the 60th second rolls over into a new minute and a text update.
    if (++seconds_ <= 59) return result;
    seconds_ = 0;
    ++minutes_;
    // Reaching the break length restores every button, and in mode normal the window is also told
    // to close as if by Close.
    if (minutes_ >= breakMinutes_) {
        exitEnabled_ = true;
        progressVisible_ = false;
        pauseVisible_ = true;
        closeVisible_ = true;
        breakOver_ = true;
        result.closeNow = mode_ == "normal";
    }
    // Demo keeps whatever text it had, while every other mode rewrites the line each minute.
    if (mode_ != "demo") durationText_ = minuteClockText();
    return result;
}

}  // namespace tw
