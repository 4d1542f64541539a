#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The three timings of one break cycle (cycle length, rest duration, warning
// period) as the break-set panel edits them, kept consistent: the rest shorter
// than the warning and the warning shorter than the cycle, compared in seconds, each
// by at least its margin (one unit of its own unless set).
// Every change of a field runs that field's rule, which may change the others in
// turn, and ends in a layout of the panel's timeline. The model also places the
// timeline's blocks and drives the rest block's sweep across the warning block.
namespace tw {

enum TBreakUnit { buHrs, buMin, buSec };

enum class BreakField { Cycle, Rest, Warning };

struct BreakUnitInfo {
    std::string_view caption;  // "Hrs", "Min", "Sec"
    float seconds;             // seconds per unit
};
BreakUnitInfo BreakUnitOf(TBreakUnit unit);

// The values a field accepts, both ends included.
struct ValueRange {
    int lowest = 0;
    int highest = 0;
    bool operator==(const ValueRange&) const = default;
};

// A horizontal span of the timeline, in panel pixels.
struct Span {
    int left = 0;
    int width = 0;
    bool operator==(const Span&) const = default;
};

class BreakSetModel {
  public:
    static constexpr int kTimelineLeft = 176;
    // The timer never wakes more often than this; faster sweeps move several pixels a tick.
    static constexpr int kShortestTimerPeriod = 16;
    static constexpr int kFirstTimerInterval = 100;

    BreakSetModel();

    // Called at the end of every layout.
    std::function<void()> OnSettingChange;

    int Value(BreakField field) const { return fields_[index(field)].value; }
    // As when a program assigns it: limited to the field's limits (unless both are
    // equal), then, when it differs from what the field shows, the field's rule runs.
    void SetValue(BreakField field, int value);

    uint16_t Minimum(BreakField field) const { return fields_[index(field)].minimum; }
    uint16_t Maximum(BreakField field) const { return fields_[index(field)].maximum; }
    // A new limit leaves the value as it is.
    void SetMinimum(BreakField field, uint16_t minimum) { fields_[index(field)].minimum = minimum; }
    void SetMaximum(BreakField field, uint16_t maximum) { fields_[index(field)].maximum = maximum; }

    // What the field accepts with the other two as they are: its limits, the
    // warning's top lowered to end its margin before the cycle, the rest's to end
    // its margin before the warning. The top is never below the bottom.
    ValueRange AcceptedRange(BreakField field) const;

    // How many of its own units the warning ends at least before the cycle, or the
    // rest before the warning; 1 until set. The cycle has none.
    int Margin(BreakField field) const { return fields_[index(field)].margin; }
    void SetMargin(BreakField field, int units) { fields_[index(field)].margin = units; }

    TBreakUnit Unit(BreakField field) const { return fields_[index(field)].unit; }
    // The unit label's caption; the panel starts with "min", "sec", "sec".
    const std::string& UnitCaption(BreakField field) const { return fields_[index(field)].unitCaption; }
    // Changes the unit and its caption; the next layout uses it.
    void SetUnit(BreakField field, TBreakUnit unit);

    // What the user typed into a field. An empty field takes its minimum, unless
    // the key that emptied it was a digit: then it stays empty until the user goes
    // on. A value below the minimum stays as typed until it is set again.
    void SetLastKeyWasDigit(bool digit) { lastKeyWasDigit_ = digit; }
    void EditText(BreakField field, std::string_view text);
    // The user left the field: an empty field takes its minimum, a value outside
    // the limits is brought within them.
    void FinishEdit(BreakField field);
    bool IsEmpty(BreakField field) const { return fields_[index(field)].empty; }

    // The panel's width decides the timeline's length; a new width lays out again.
    void SetPanelWidth(int width);
    int BarWidth() const;
    Span CycleBar() const { return cycleBar_; }
    Span Band() const { return band_; }
    Span WarningBlock() const { return warningBlock_; }
    Span RestBlock() const { return restBlock_; }
    // The cycle value, a blank and the cycle unit's caption.
    std::string CycleBarText() const;

    // One timer tick: the first one after construction lays out; then the rest
    // block moves on, bouncing between the warning block's left edge and the
    // cycle bar's right edge. Returns the period of the next tick.
    int Tick();
    // Milliseconds per pixel of the sweep: slow when the rest block nearly fills
    // the warning block (210), fast when there is much room (down to 1).
    int StepInterval() const;
    // The timer's period and the pixels moved per tick; together they keep the
    // sweep's speed at StepInterval.
    int TimerPeriod() const { return timerPeriod_; }
    int PixelsPerTick() const { return pixelsPerTick_; }
    bool MovingRight() const { return movingRight_; }

    // Cycle, rest and warning in seconds.
    long double Seconds(BreakField field) const;

  private:
    struct Field {
        int value;
        uint16_t minimum;
        uint16_t maximum;
        TBreakUnit unit;
        std::string unitCaption;
        int margin = 1;
        bool empty = false;
    };

    static constexpr size_t index(BreakField field) { return static_cast<size_t>(field); }
    Field& field(BreakField f) { return fields_[index(f)]; }

    void runRule(BreakField field);
    bool commonStart(BreakField field);
    void cycleRule();
    void restRule();
    void warningRule();
    void updateRestMaximum();
    // The most the warning may be: its margin below the cycle, in its own unit.
    int warningBelowCycle() const;
    // The same for the rest below the warning.
    int restBelowWarning() const;
    // The warning does not end its margin before the cycle; the rest its margin
    // before the warning.
    bool warningTooLong() const;
    bool restTooLong() const;
    void layout();
    void moveRestBlock();
    void updateTimer();

    std::array<Field, 3> fields_;
    int panelWidth_ = 450;
    Span cycleBar_{kTimelineLeft, 300};
    Span band_{kTimelineLeft, 281};
    Span warningBlock_{457, 19};
    Span restBlock_{457, 12};
    bool firstTick_ = true;
    bool lastKeyWasDigit_ = false;
    bool movingRight_ = true;
    int timerPeriod_ = kFirstTimerInterval;
    int pixelsPerTick_ = 1;
    int depth_ = 0;
};

}  // namespace tw
