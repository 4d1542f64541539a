#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/analysis/break_analysis_sinks.h"
#include "lib/date_time.h"
#include "print/engine/colors.h"

// What the break analysis page offers and shows, without its widgets: the period
// choices, the list of months, the chart's title and the look of its series.
namespace tw {

// Which date control a period choice shows beside the period list.
enum class PeriodPicker { None, Day, Month };

struct PeriodChoice {
    std::string_view text;        // the item of the period list
    int mode;                     // AnalysisMode
    std::string_view headerCell;  // the table's first header cell
    PeriodPicker picker;
};

inline constexpr std::string_view kSelectedDay = "Selected Day";
inline constexpr std::string_view kSelectedMonth = "Selected Month";

// In the order the period list shows them; "Current Day" first.
inline constexpr std::array<PeriodChoice, 5> kPeriodChoices{{
    {"Current Day", amDay, "Hour", PeriodPicker::None},
    {"Current Week", amWeek, "Day", PeriodPicker::None},
    {"Current Month", amMonth, "Day", PeriodPicker::None},
    {kSelectedDay, amDay, "Hour", PeriodPicker::Day},
    {kSelectedMonth, amMonth, "Day", PeriodPicker::Month},
}};

// The choice whose text is Text; nothing for any other text.
const PeriodChoice* FindPeriodChoice(std::string_view text);

// "January" to "December" for 1 to 12; empty for any other number.
std::string MonthName(int month);

// The month list: twelve items, Now's month first and then the eleven before it,
// each its shown text and its value joined by "|": "March 2024|2024-3".
std::vector<std::string> MonthListItems(TDateTime now);

// The first day of the month a month item's value ("2024-3") names; nothing for
// a value that names no month.
std::optional<TDateTime> MonthOfValue(std::string_view value);

// The chart's title: the kinds shown, " for ", the period and a blank, then the
// picked day or month when the period has one ("Micropauses and Exercise Breaks
//  for Current Day ").
std::string AnalysisTitle(bool showMP, bool showEB, std::string_view periodText, std::string_view pickedText);

enum class SeriesKind { Bar, Line };

struct BreakSeriesStyle {
    std::string_view title;
    SeriesKind kind;
    TColor color;  // as stored: 0x00BBGGRR
};

// The chart's eight series, indexed by BreakSeries.
inline constexpr std::array<BreakSeriesStyle, 8> kBreakSeriesStyles{{
    {"MPBar", SeriesKind::Bar, 18130},
    {"EBBar", SeriesKind::Bar, 900220},
    {"MP Recommended Breaks", SeriesKind::Line, 0x000080},  // maroon
    {"MP Ignored Breaks", SeriesKind::Line, 4227327},
    {"MP Natural Breaks", SeriesKind::Line, 5460991},
    {"EB Recommended Breaks", SeriesKind::Line, 0x808000},  // teal
    {"EB Ignored Breaks", SeriesKind::Line, 0x008000},      // green
    {"EB Natural Breaks", SeriesKind::Line, 8454016},
}};

// The series a chart shows: the bar chart one bar series per kind, the line
// chart three line series per kind.
std::vector<int> ActiveSeries(bool barChart, bool showMP, bool showEB);

// A count axis from 0 in whole steps of 1, 2 or 5 times a power of ten, five or
// fewer of them, reaching at least Largest (and at least one step).
struct CountScale {
    int64_t top = 1;
    int64_t step = 1;
    int ticks() const { return static_cast<int>(top / step) + 1; }
};
CountScale CountScaleFor(double largest);

}  // namespace tw
