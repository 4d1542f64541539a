#pragma once

#include <array>
#include <string_view>

#include "console/health/core/workstation_record.h"

// The rules that compare a person's measurements with the heights of their
// workstation, and the heights that would fit the person.
namespace tw {

inline constexpr int kCentimetreTolerance = 3;
inline constexpr int kInchTolerance = 1;
inline constexpr int kLargestLength = 255;  // what a number field and a record byte hold

// What the analysis page shows: the two check boxes and the thirteen lengths.
struct TWorkstationValues {
    bool noArmRest = false;
    bool noFootRest = false;
    std::array<int, kMeasureCount> lengths{};

    int& operator[](TMeasure measure) { return lengths[static_cast<int>(measure)]; }
    int operator[](TMeasure measure) const { return lengths[static_cast<int>(measure)]; }
    bool operator==(const TWorkstationValues&) const = default;
};

// The six settings judged, in the order of the analysis tab.
enum class TWorkstationRule : int {
    BackSupportHeight,
    ArmSupportHeight,
    PanHeight,
    MonitorHeight,
    KeyboardHeight,
    DistanceFromChair,
};
inline constexpr int kWorkstationRuleCount = 6;

inline constexpr std::string_view kResultOk = "OK";
inline constexpr std::string_view kResultTooHigh = "Too high";
inline constexpr std::string_view kResultTooLow = "Too low";
inline constexpr std::string_view kResultNoData = "No data";
inline constexpr std::string_view kResultTooFar = "Too far";
inline constexpr std::string_view kResultTooClose = "Too close";

struct TRuleResult {
    std::string_view text = kResultNoData;
    bool outOfBand = false;  // shown in red
    bool operator==(const TRuleResult&) const = default;
};
using TWorkstationResults = std::array<TRuleResult, kWorkstationRuleCount>;

// The tolerance for a record's unit byte: centimetres unless it is 0.
int ToleranceOfUnit(uint8_t unit);

// Leg height: knee to foot, plus the foot rest unless there is none.
int LegHeight(const TWorkstationValues& values);

// Each setting against the person: a difference d inside -Tolerance < d < Tolerance
// is "OK", below is too low (too close), above too high (too far); a setting
// whose base measurement is 0 has no data.
TWorkstationResults CheckWorkstation(const TWorkstationValues& values, int tolerance);

// The workstation heights and distance that fit the person, each held to
// 0..255; the foot rest height and both check boxes stay as they are.
TWorkstationValues CalculateWorkstation(const TWorkstationValues& values);

// Values as a record holds them, and the record bytes of values (lengths held
// to 0..255), with the unit byte of Unit.
TWorkstationValues ValuesOfRecord(const TMeasureRecord& record);
TMeasureRecord RecordOfValues(const TWorkstationValues& values, uint8_t unit);

}  // namespace tw
