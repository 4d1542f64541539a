/*
 * Judges a workstation against a person and computes the workstation that fits them from the same
 * derived heights: the leg (knee to foot plus any foot rest), the elbow over the leg, and the leg
 * plus the back or eye height. CheckWorkstation passes each setting's difference to judge.
 * CalculateWorkstation sets each setting to the height that makes its difference 0, held to what a
 * record byte holds. The record conversions hold lengths the same way.
 */
#include "console/health/core/workstation_rules.h"

#include <algorithm>

namespace tw {
namespace {

using enum TMeasure;

int held(int length) {
    return std::clamp(length, 0, kLargestLength);
}

// The band is open at both ends. With tolerance 3 a difference of -2..2 is OK, -3 or less is too
// low (too close for the distance), and 3 or more is too high (too far).
TRuleResult judge(int difference, int tolerance, bool distance) {
    if (-tolerance < difference && difference < tolerance) return {kResultOk, false};
    if (difference <= -tolerance) return {distance ? kResultTooClose : kResultTooLow, true};
    return {distance ? kResultTooFar : kResultTooHigh, true};
}

}  // namespace

int ToleranceOfUnit(uint8_t unit) {
    return unit != kUnitInches ? kCentimetreTolerance : kInchTolerance;
}

int LegHeight(const TWorkstationValues& values) {
    return values[KneeToFoot] + (values.noFootRest ? 0 : values[FootRestHeight]);
}

TWorkstationResults CheckWorkstation(const TWorkstationValues& v, int tolerance) {
    const int leg = LegHeight(v);
    // Elbow height over the seat: where the arm support and the keyboard belong.
    const bool upperArmKnown = v[ShoulderToButtock] + v[ShoulderToElbow] != 0;
    const int elbowOverLeg = leg + v[ShoulderToButtock] - v[ShoulderToElbow];
    // A setting whose base measurement is missing gets the default no-data result and is never
    // red.
    const auto rule = [&](bool known, int difference, bool distance = false) {
        return known ? judge(difference, tolerance, distance) : TRuleResult{};
    };
    TWorkstationResults results;
    // Back support is known from back to buttock alone, so it is judged even when the leg height
    // is 0.
    results[static_cast<int>(TWorkstationRule::BackSupportHeight)] =
        rule(v[BackToButtock] != 0, v[BackSupportHeight] - leg - v[BackToButtock]);
    results[static_cast<int>(TWorkstationRule::PanHeight)] = rule(leg != 0, v[PanHeight] - leg);
    results[static_cast<int>(TWorkstationRule::ArmSupportHeight)] =
        rule(leg != 0 && upperArmKnown, v[ArmSupportHeight] - elbowOverLeg);
    results[static_cast<int>(TWorkstationRule::MonitorHeight)] =
        rule(leg != 0 && v[EyeToButtock] != 0, v[MonitorHeight] - leg - v[EyeToButtock]);
    results[static_cast<int>(TWorkstationRule::KeyboardHeight)] =
        rule(leg != 0 && upperArmKnown, v[KeyboardHeight] - elbowOverLeg);
    results[static_cast<int>(TWorkstationRule::DistanceFromChair)] =
        rule(v[ElbowToFingerTip] != 0 && v[DistanceFromChair] != 0,
             v[DistanceFromChair] - v[ElbowToFingerTip], true);
    return results;
}

TWorkstationValues CalculateWorkstation(const TWorkstationValues& values) {
    TWorkstationValues fitted = values;
    const int leg = LegHeight(values);
    const int elbowOverLeg = leg + values[ShoulderToButtock] - values[ShoulderToElbow];
    fitted[BackSupportHeight] = held(leg + values[BackToButtock]);
    fitted[ArmSupportHeight] = held(elbowOverLeg);
    fitted[PanHeight] = held(leg);
    fitted[MonitorHeight] = held(leg + values[EyeToButtock]);
    fitted[KeyboardHeight] = held(elbowOverLeg);
    fitted[DistanceFromChair] = held(values[ElbowToFingerTip]);
    return fitted;
}

// The unit byte is not read here.
TWorkstationValues ValuesOfRecord(const TMeasureRecord& record) {
    TWorkstationValues values;
    values.noArmRest = record[rbNoArmRest] != 0;
    values.noFootRest = record[rbNoFootRest] != 0;
    for (int i = 0; i < kMeasureCount; ++i)
        values.lengths[i] = record[rbFirstMeasure + i];
    return values;
}

TMeasureRecord RecordOfValues(const TWorkstationValues& values, uint8_t unit) {
    TMeasureRecord record{};
    record[rbUnit] = unit;
    record[rbNoArmRest] = values.noArmRest ? 1 : 0;
    record[rbNoFootRest] = values.noFootRest ? 1 : 0;
    for (int i = 0; i < kMeasureCount; ++i)
        record[rbFirstMeasure + i] = static_cast<uint8_t>(held(values.lengths[i]));
    return record;
}

}  // namespace tw
