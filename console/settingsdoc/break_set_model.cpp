/*
 * Keeps the cycle, warning and rest fields consistent and lays out the bars that picture them.
 * Each accepted change goes through runRule. The rule for that field cuts the warning to fit the
 * cycle and the rest to fit the warning, recursing through SetValue, then calls layout to size the
 * bars in pixels. Tick then bounces the rest block and returns the next timer period.
 */
#include "console/settingsdoc/break_set_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "console/settingsdoc/bound_values.h"
#include "lib/numbers.h"

namespace tw {
namespace {

// The rules settle within a few nested changes; this stops limits that contradict
// each other from recursing without end.
constexpr int kMaxRuleDepth = 32;

constexpr int kWordMax = std::numeric_limits<uint16_t>::max();

// Clamps a computed count to 0 .. 65535 and drops any fraction.
int toWord(long double value) {
    if (value <= 0) return 0;
    return value >= kWordMax ? kWordMax : static_cast<int>(value);
}

// Halves go to the even neighbour.
int roundHalfEven(long double value) {
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

BreakUnitInfo BreakUnitOf(TBreakUnit unit) {
    switch (unit) {
        case buHrs:
            return {"Hrs", 3600.0F};
        case buMin:
            return {"Min", 60.0F};
        case buSec:
            break;
    }
    return {"Sec", 1.0F};
}

BreakSetModel::BreakSetModel()
    : fields_{{{4, 1, 55, buMin, "min"}, {10, 1, 999, buSec, "sec"}, {15, 2, 999, buSec, "sec"}}} {}

// The number stays and no rule runs, so a new unit reaches the limits and bars only with the next
// change or layout.
void BreakSetModel::SetUnit(BreakField f, TBreakUnit unit) {
    field(f).unit = unit;
    field(f).unitCaption = std::string(BreakUnitOf(unit).caption);
}

long double BreakSetModel::Seconds(BreakField f) const {
    const Field& data = fields_[index(f)];
    return static_cast<long double>(data.value) * static_cast<long double>(BreakUnitOf(data.unit).seconds);
}

void BreakSetModel::SetValue(BreakField f, int value) {
    Field& data = field(f);
    int limited = std::clamp(value, 0, kWordMax);
    if (data.minimum != data.maximum) {
        if (limited < data.minimum) {
            limited = data.minimum;
        } else if (limited > data.maximum) {
            limited = data.maximum;
        }
    }
    // A field never holds 0 or less: its rule would at once make it 1.
    if (limited <= 0) limited = 1;
    // An unchanged value in a filled field runs no rule, which ends the chains where a rule sets
    // its own field.
    if (!data.empty && limited == data.value) return;
    data.value = limited;
    data.empty = false;
    runRule(f);
}

void BreakSetModel::EditText(BreakField f, std::string_view text) {
    Field& data = field(f);
    if (text.empty()) {
        data.empty = true;
        runRule(f);
        return;
    }
    // Text that isn't a whole number is ignored; a number is clamped only to 0 .. 65535, not to
    // the field's limits, until FinishEdit applies them.
    const std::optional<int> typed = DecimalInteger(text);
    if (!typed) return;
    const int value = std::clamp(*typed, 0, kWordMax);
    if (!data.empty && value == data.value) return;
    data.value = value;
    data.empty = false;
    runRule(f);
}

void BreakSetModel::FinishEdit(BreakField f) {
    const Field& data = fields_[index(f)];
    SetValue(f, data.empty ? data.minimum : data.value);
}

void BreakSetModel::runRule(BreakField f) {
    if (depth_ >= kMaxRuleDepth) return;
    ++depth_;
    if (commonStart(f)) {
        switch (f) {
            case BreakField::Cycle:
                cycleRule();
                break;
            case BreakField::Rest:
                restRule();
                break;
            case BreakField::Warning:
                warningRule();
                break;
        }
    }
    --depth_;
}

bool BreakSetModel::commonStart(BreakField f) {
    const Field& data = fields_[index(f)];
    // An empty field takes its minimum unless the last key was a digit, and 0 becomes 1; SetValue
    // reruns the rules, so none runs here. A value under the minimum waits for FinishEdit.
    if (data.empty) {
        if (!lastKeyWasDigit_) SetValue(f, data.minimum);
        return false;
    }
    if (data.value <= 0) {
        SetValue(f, 1);
        return false;
    }
    return data.value >= data.minimum;
}

ValueRange BreakSetModel::AcceptedRange(BreakField f) const {
    const Field& data = fields_[index(f)];
    int highest = data.maximum;
    if (f == BreakField::Warning) highest = std::min(highest, warningBelowCycle());
    if (f == BreakField::Rest) highest = std::min(highest, restBelowWarning());
    return {data.minimum, std::max<int>(data.minimum, highest)};
}

// Warning units that fit in the cycle, less the warning's margin: a 4-minute cycle with the
// warning in seconds gives 240 minus Margin(Warning).
int BreakSetModel::warningBelowCycle() const {
    return toWord(std::trunc(Seconds(BreakField::Cycle) /
                             static_cast<long double>(BreakUnitOf(Unit(BreakField::Warning)).seconds))) -
           Margin(BreakField::Warning);
}

int BreakSetModel::restBelowWarning() const {
    return toWord(std::trunc(Seconds(BreakField::Warning) /
                             static_cast<long double>(BreakUnitOf(Unit(BreakField::Rest)).seconds))) -
           Margin(BreakField::Rest);
}

bool BreakSetModel::warningTooLong() const {
    return Value(BreakField::Warning) > warningBelowCycle();
}

bool BreakSetModel::restTooLong() const {
    return Value(BreakField::Rest) > restBelowWarning();
}

void BreakSetModel::updateRestMaximum() {
    const int most = restBelowWarning();
    SetMaximum(BreakField::Rest, static_cast<uint16_t>(most > 1 ? most : 1));
}

void BreakSetModel::cycleRule() {
    if (Seconds(BreakField::Warning) > 1 && warningTooLong())
        SetValue(BreakField::Warning, warningBelowCycle());
    // If the warning's minimum stopped the cut, the cycle grows by one, rerunning this rule until
    // the warning fits or kMaxRuleDepth is reached.
    if (warningTooLong()) SetValue(BreakField::Cycle, Value(BreakField::Cycle) + 1);
    // This reapplies the cycle's own limits and returns at once when the value already fits.
    SetValue(BreakField::Cycle, Value(BreakField::Cycle));
    layout();
}

void BreakSetModel::restRule() {
    updateRestMaximum();
    if (Value(BreakField::Rest) > Maximum(BreakField::Rest))
        SetValue(BreakField::Rest, Maximum(BreakField::Rest));
    layout();
}

void BreakSetModel::warningRule() {
    if (warningTooLong()) SetValue(BreakField::Warning, warningBelowCycle());
    updateRestMaximum();
    layout();
}

void BreakSetModel::SetPanelWidth(int width) {
    panelWidth_ = width;
    layout();
}

int BreakSetModel::BarWidth() const {
    // 479 or more pixels give 300, 379 to 478 give 200, narrower 100.
    if (panelWidth_ > 478) return 300;
    if (panelWidth_ > 378) return 200;
    return 100;
}

std::string BreakSetModel::CycleBarText() const {
    return IntToText(Value(BreakField::Cycle)) + " " + UnitCaption(BreakField::Cycle);
}

void BreakSetModel::layout() {
    if (warningTooLong()) SetValue(BreakField::Warning, warningBelowCycle());
    if (restTooLong()) SetValue(BreakField::Rest, restBelowWarning());
    const int bar = BarWidth();
    const long double cycle = Seconds(BreakField::Cycle);
    cycleBar_ = {kTimelineLeft, bar};
    band_ = {kTimelineLeft, bar};
    // For a 240-second cycle, a 15-second warning and a 10-second rest on a 300-pixel bar: offset
    // round(281.25) = 281, a warning block 19 wide and a rest block round(12.5) = 12.
    const int offset = roundHalfEven((cycle - Seconds(BreakField::Warning)) / cycle * bar);
    warningBlock_ = {kTimelineLeft + offset, bar - offset};
    restBlock_ = {kTimelineLeft + offset, roundHalfEven(Seconds(BreakField::Rest) / cycle * bar)};
    if (OnSettingChange) OnSettingChange();
}

int BreakSetModel::StepInterval() const {
    // The gap is the rest block's room to travel, and a small gap slows it: gap 0 gives 210, 9
    // gives 120, 10 gives 90, and 99 or more gives 1.
    const int gap = warningBlock_.width - restBlock_.width;
    if (gap < 10) return 210 - 10 * gap;
    return std::max(1, 100 - gap);
}

void BreakSetModel::moveRestBlock() {
    if (movingRight_) {
        if (restBlock_.left + restBlock_.width + 1 > cycleBar_.left + cycleBar_.width) {
            movingRight_ = false;
            --restBlock_.left;
        } else {
            ++restBlock_.left;
        }
    } else if (restBlock_.left - 1 < warningBlock_.left) {
        movingRight_ = true;
        ++restBlock_.left;
    } else {
        --restBlock_.left;
    }
}

void BreakSetModel::updateTimer() {
    const int interval = StepInterval();
    // An interval below kShortestTimerPeriod moves ceil(kShortestTimerPeriod / interval) pixels
    // per tick at that multiple of the interval, keeping the speed while the timer never fires
    // sooner than kShortestTimerPeriod.
    pixelsPerTick_ = interval >= kShortestTimerPeriod ? 1 : (kShortestTimerPeriod + interval - 1) / interval;
    timerPeriod_ = interval * pixelsPerTick_;
}

int BreakSetModel::Tick() {
    // The first tick lays out before moving; the move uses the pixel count from the previous tick,
    // and the returned period is for the next.
    if (firstTick_) {
        firstTick_ = false;
        layout();
    }
    for (int pixel = 0; pixel < pixelsPerTick_; ++pixel)
        moveRestBlock();
    updateTimer();
    return timerPeriod_;
}

}  // namespace tw
