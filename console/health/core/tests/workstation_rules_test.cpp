/*
 * Checks CheckWorkstation rule by rule against hand-worked differences, then checks that
 * CalculateWorkstation gives heights CheckWorkstation passes and that calculated and recorded
 * lengths are held to 0..255. Table-driven cases carry a name printed on failure, so one loop
 * covers many edge cases without stopping at the first. With a tolerance of 3 a difference from -2
 * to 2 is OK; with 1 only 0 is.
 */
#include "console/health/core/workstation_rules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace tw {
namespace {

using enum TMeasure;
using Rule = TWorkstationRule;

// Sets only the listed lengths and leaves every other one 0, which the rules read as unmeasured.
// Both check boxes default to unticked, so a foot rest height counts unless noFootRest is passed.
TWorkstationValues valuesWith(std::initializer_list<std::pair<TMeasure, int>> lengths, bool noArmRest = false,
                              bool noFootRest = false) {
    TWorkstationValues values;
    values.noArmRest = noArmRest;
    values.noFootRest = noFootRest;
    for (const auto& [measure, length] : lengths)
        values[measure] = length;
    return values;
}

// Runs every rule but returns only the one a case is about, indexed by the rule's position.
TRuleResult resultOf(const TWorkstationValues& values, int tolerance, Rule rule) {
    return CheckWorkstation(values, tolerance)[static_cast<int>(rule)];
}

struct RuleCase {
    const char* name;
    TWorkstationValues values;
    int tolerance;
    Rule rule;
    std::string_view text;
    bool red;
};

// The back support rule needs only back to buttock, so it still judges with no leg height: 21 - 0
// - 21 is 0, OK. The arm, keyboard and monitor rules need a leg height and give no data without
// it.
TEST(WorkstationRules, EachRuleAgainstItsBand) {
    // A default result is the no-data one: "No data" and not red, expected wherever a base
    // measurement is 0.
    const TRuleResult noData;
    // Worked differences: pan 44 against leg 42 is 2, OK, while 45 is 3 and 39 is -3, both out.
    // With the foot rest counted the leg is 47, so pan 42 is -5. Elbow height is 42 + 58 - 34 =
    // 66, so arm support 63 is -3 and keyboard 69 is +3. Monitor 110 against 42 + 76 = 118 is -8,
    // and distances 50 and 42 against a forearm of 45 are +5 and -3.
    const std::vector<RuleCase> cases = {
        // Centimetres, knee to foot 42 with no foot rest: the pan belongs at 42 +-2.
        {"pan 44 cm", valuesWith({{KneeToFoot, 42}, {PanHeight, 44}}, false, true), 3, Rule::PanHeight, "OK",
         false},
        {"pan 45 cm", valuesWith({{KneeToFoot, 42}, {PanHeight, 45}}, false, true), 3, Rule::PanHeight,
         "Too high", true},
        {"pan 39 cm", valuesWith({{KneeToFoot, 42}, {PanHeight, 39}}, false, true), 3, Rule::PanHeight,
         "Too low", true},
        {"pan 40 cm", valuesWith({{KneeToFoot, 42}, {PanHeight, 40}}, false, true), 3, Rule::PanHeight, "OK",
         false},
        {"a foot rest height is ignored without a foot rest",
         valuesWith({{KneeToFoot, 42}, {FootRestHeight, 5}, {PanHeight, 42}}, false, true), 3,
         Rule::PanHeight, "OK", false},
        {"the foot rest raises the leg", valuesWith({{KneeToFoot, 42}, {FootRestHeight, 5}, {PanHeight, 42}}),
         3, Rule::PanHeight, "Too low", true},
        // Inches: the band is the leg height alone.
        {"pan at the leg in inches", valuesWith({{KneeToFoot, 17}, {PanHeight, 17}}), 1, Rule::PanHeight,
         "OK", false},
        {"pan an inch high", valuesWith({{KneeToFoot, 17}, {PanHeight, 18}}), 1, Rule::PanHeight, "Too high",
         true},
        {"pan an inch low", valuesWith({{KneeToFoot, 17}, {PanHeight, 16}}), 1, Rule::PanHeight, "Too low",
         true},
        // Back support: leg + back to buttock.
        {"back support at 63", valuesWith({{KneeToFoot, 42}, {BackToButtock, 21}, {BackSupportHeight, 63}}),
         3, Rule::BackSupportHeight, "OK", false},
        {"back support 3 high", valuesWith({{KneeToFoot, 42}, {BackToButtock, 21}, {BackSupportHeight, 66}}),
         3, Rule::BackSupportHeight, "Too high", true},
        {"back to buttock 0", valuesWith({{KneeToFoot, 42}, {BackSupportHeight, 200}}), 3,
         Rule::BackSupportHeight, noData.text, false},
        {"back support with no leg height", valuesWith({{BackToButtock, 21}, {BackSupportHeight, 21}}), 3,
         Rule::BackSupportHeight, "OK", false},
        // Arm support and keyboard: elbow height, leg + shoulder to buttock - shoulder to elbow.
        {"arm support at the elbow",
         valuesWith(
             {{KneeToFoot, 42}, {ShoulderToButtock, 58}, {ShoulderToElbow, 34}, {ArmSupportHeight, 66}}),
         3, Rule::ArmSupportHeight, "OK", false},
        {"arm support low",
         valuesWith(
             {{KneeToFoot, 42}, {ShoulderToButtock, 58}, {ShoulderToElbow, 34}, {ArmSupportHeight, 63}}),
         3, Rule::ArmSupportHeight, "Too low", true},
        {"arm support without upper body", valuesWith({{KneeToFoot, 42}, {ArmSupportHeight, 66}}), 3,
         Rule::ArmSupportHeight, noData.text, false},
        {"arm support without leg", valuesWith({{ShoulderToButtock, 58}, {ArmSupportHeight, 66}}), 3,
         Rule::ArmSupportHeight, noData.text, false},
        {"keyboard at the elbow",
         valuesWith({{KneeToFoot, 42}, {ShoulderToButtock, 58}, {ShoulderToElbow, 34}, {KeyboardHeight, 68}}),
         3, Rule::KeyboardHeight, "OK", false},
        {"keyboard high",
         valuesWith({{KneeToFoot, 42}, {ShoulderToButtock, 58}, {ShoulderToElbow, 34}, {KeyboardHeight, 69}}),
         3, Rule::KeyboardHeight, "Too high", true},
        {"keyboard without leg", valuesWith({{ShoulderToButtock, 58}, {KeyboardHeight, 66}}), 3,
         Rule::KeyboardHeight, noData.text, false},
        // Monitor: the top of the screen at eye level, leg + eye to buttock.
        {"monitor at eye level", valuesWith({{KneeToFoot, 42}, {EyeToButtock, 76}, {MonitorHeight, 118}}), 3,
         Rule::MonitorHeight, "OK", false},
        {"monitor low", valuesWith({{KneeToFoot, 42}, {EyeToButtock, 76}, {MonitorHeight, 110}}), 3,
         Rule::MonitorHeight, "Too low", true},
        {"monitor without eye height", valuesWith({{KneeToFoot, 42}, {MonitorHeight, 118}}), 3,
         Rule::MonitorHeight, noData.text, false},
        // Distance: the forearm's length from the chair.
        {"distance 50 for a forearm of 45", valuesWith({{ElbowToFingerTip, 45}, {DistanceFromChair, 50}}), 3,
         Rule::DistanceFromChair, "Too far", true},
        {"distance 42 for a forearm of 45", valuesWith({{ElbowToFingerTip, 45}, {DistanceFromChair, 42}}), 3,
         Rule::DistanceFromChair, "Too close", true},
        {"distance 47 for a forearm of 45", valuesWith({{ElbowToFingerTip, 45}, {DistanceFromChair, 47}}), 3,
         Rule::DistanceFromChair, "OK", false},
        {"distance 0", valuesWith({{ElbowToFingerTip, 45}}), 3, Rule::DistanceFromChair, noData.text, false},
        {"forearm 0", valuesWith({{DistanceFromChair, 45}}), 3, Rule::DistanceFromChair, noData.text, false},
    };
    // Both the text and the red flag are compared, since OK and no data both leave outOfBand
    // false.
    for (const RuleCase& c : cases) {
        const TRuleResult result = resultOf(c.values, c.tolerance, c.rule);
        EXPECT_EQ(result.text, c.text) << c.name;
        EXPECT_EQ(result.outOfBand, c.red) << c.name;
    }
}

// With every length 0 no base measurement is known, so all six rules give the default result
// whatever the tolerance.
TEST(WorkstationRules, EverythingZeroHasNoDataAnywhere) {
    for (const TRuleResult& result : CheckWorkstation(TWorkstationValues{}, kInchTolerance)) {
        EXPECT_EQ(result, TRuleResult{});
    }
}

TEST(WorkstationRules, CalculatedHeightsPassTheCheck) {
    struct Case {
        const char* name;
        TWorkstationValues person;
    };
    const std::vector<Case> cases = {
        {"centimetres with a foot rest", valuesWith({{ShoulderToElbow, 34},
                                                     {ElbowToFingerTip, 45},
                                                     {ShoulderToButtock, 58},
                                                     {EyeToButtock, 76},
                                                     {BackToButtock, 21},
                                                     {KneeToFoot, 42},
                                                     {FootRestHeight, 5}})},
        {"inches without a foot rest", valuesWith({{ShoulderToElbow, 14},
                                                   {ElbowToFingerTip, 18},
                                                   {ShoulderToButtock, 24},
                                                   {EyeToButtock, 31},
                                                   {BackToButtock, 9},
                                                   {KneeToFoot, 17},
                                                   {FootRestHeight, 5}},
                                                  true, true)},
    };
    for (const Case& c : cases) {
        const TWorkstationValues fitted = CalculateWorkstation(c.person);
        // CalculateWorkstation starts from a copy of its input, so the foot rest height and the
        // check boxes come back as given.
        EXPECT_EQ(fitted[FootRestHeight], 5) << c.name;
        EXPECT_EQ(fitted.noArmRest, c.person.noArmRest) << c.name;
        // The inch tolerance of 1 is the strictest, so a calculated height passes only if its
        // difference is exactly 0.
        for (const TRuleResult& result : CheckWorkstation(fitted, kInchTolerance)) {
            EXPECT_EQ(result.text, kResultOk) << c.name;
        }
    }
    // With the foot rest counted the leg is 42 + 5 = 47. That gives back support 47 + 21 = 68, arm
    // support and keyboard 47 + 58 - 34 = 71, monitor 47 + 76 = 123, and a distance equal to the
    // forearm.
    const TWorkstationValues withFootRest = CalculateWorkstation(cases[0].person);
    EXPECT_EQ(withFootRest[PanHeight], 47);
    EXPECT_EQ(withFootRest[BackSupportHeight], 68);
    EXPECT_EQ(withFootRest[ArmSupportHeight], 71);
    EXPECT_EQ(withFootRest[KeyboardHeight], 71);
    EXPECT_EQ(withFootRest[MonitorHeight], 123);
    EXPECT_EQ(withFootRest[DistanceFromChair], 45);
}

// With no foot rest height the leg is 200, so the pan is 200. The monitor at 200 + 200 = 400 is
// held to 255, and the elbow height of -40 is held to 0 for both the arm support and the keyboard.
TEST(WorkstationRules, CalculatedHeightsAreHeldToWhatAFieldHolds) {
    const TWorkstationValues tall = CalculateWorkstation(valuesWith(
        {{KneeToFoot, 200}, {EyeToButtock, 200}, {ShoulderToButtock, 10}, {ShoulderToElbow, 250}}));
    EXPECT_EQ(tall[MonitorHeight], 255);
    EXPECT_EQ(tall[PanHeight], 200);
    EXPECT_EQ(tall[KeyboardHeight], 0) << "200 + 10 - 250 is below 0";
    EXPECT_EQ(tall[ArmSupportHeight], 0);
}

// Byte 1 set makes noArmRest true, and converting back gives the same 16 bytes, with only byte 0
// following the unit passed. Lengths outside a byte, 300 and -4, are held to 255 and 0 rather than
// wrapped.
TEST(WorkstationRecordBytes, ValuesAndRecordConvertBothWays) {
    TMeasureRecord record = {1, 1, 0, 34, 45, 58, 76, 21, 42, 63, 66, 42, 0, 118, 66, 45};
    const TWorkstationValues values = ValuesOfRecord(record);
    EXPECT_TRUE(values.noArmRest);
    EXPECT_FALSE(values.noFootRest);
    EXPECT_EQ(values[ShoulderToElbow], 34);
    EXPECT_EQ(values[DistanceFromChair], 45);
    EXPECT_EQ(RecordOfValues(values, 1), record);
    record[rbUnit] = 0;
    EXPECT_EQ(RecordOfValues(values, 0), record);

    TWorkstationValues outside = values;
    outside[MonitorHeight] = 300;
    outside[PanHeight] = -4;
    const TMeasureRecord held = RecordOfValues(outside, 1);
    EXPECT_EQ(held[RecordByteOf(MonitorHeight)], 255);
    EXPECT_EQ(held[RecordByteOf(PanHeight)], 0);
}

}  // namespace
}  // namespace tw
