/*
 * Builds what the break analysis page offers, without touching any widget. It looks up period
 * choices by their list text, names months, builds the twelve month-list items and parses their
 * values back into dates, composes the chart title, picks the series a chart shows and sizes a
 * count axis. The functions share no state: each reads only its arguments and the constant tables
 * of the header.
 */
#include "console/analysis/analysis_choices.h"

#include <algorithm>
#include <cmath>

#include "lib/dates.h"
#include "lib/numbers.h"

namespace tw {

// An exact, case-sensitive match over the five choices; the pointer is into the constant array, so
// it stays valid for the whole run.
const PeriodChoice* FindPeriodChoice(std::string_view text) {
    for (const PeriodChoice& choice : kPeriodChoices) {
        if (choice.text == text) return &choice;
    }
    return nullptr;
}

std::string MonthName(int month) {
    static constexpr std::array<std::string_view, 12> kNames{"January",   "February", "March",    "April",
                                                             "May",       "June",     "July",     "August",
                                                             "September", "October",  "November", "December"};
    if (month < 1 || month > 12) return {};
    return std::string(kNames[static_cast<size_t>(month - 1)]);
}

// Counts back one month per item and wraps the year: for a Now in January 2024 the first two items
// are "January 2024|2024-1" and "December 2023|2023-12".
std::vector<std::string> MonthListItems(TDateTime now) {
    int year = YearOfDate(now);
    int month = MonthOfDate(now);
    std::vector<std::string> items;
    for (int i = 0; i < 12; ++i) {
        items.push_back(MonthName(month) + " " + IntToText(year) + "|" + IntToText(year) + "-" +
                        IntToText(month));
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    return items;
}

// Only the first dash splits the value: "2024-3" gives year 2024, month 3, day 1; a value with no
// dash gives nothing.
std::optional<TDateTime> MonthOfValue(std::string_view value) {
    const size_t dash = value.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    // Anything but digits reads as 0, which names no year or month.
    return TryEncodeDate(StrToIntOrZero(value.substr(0, dash)), StrToIntOrZero(value.substr(dash + 1)), 1);
}

std::string AnalysisTitle(bool showMP, bool showEB, std::string_view periodText,
                          std::string_view pickedText) {
    std::string title = showMP ? "Micropauses " : "";
    if (showEB) title = title.empty() ? "Exercise Breaks " : "Micropauses and Exercise Breaks ";
    title += " for ";
    title += periodText;
    title += " ";
    title += pickedText;
    return title;
}

// Micropause series always come before exercise-break series; with neither kind shown the list is
// empty.
std::vector<int> ActiveSeries(bool barChart, bool showMP, bool showEB) {
    std::vector<int> series;
    if (barChart) {
        if (showMP) series.push_back(bsMPBar);
        if (showEB) series.push_back(bsEBBar);
        return series;
    }
    if (showMP) series.insert(series.end(), {bsMPRecommended, bsMPIgnored, bsMPNatural});
    if (showEB) series.insert(series.end(), {bsEBRecommended, bsEBIgnored, bsEBNatural});
    return series;
}

// Picks the smallest 1, 2 or 5 times a power of ten that is at least a fifth of Largest. For 37: a
// fifth is 7.4, power 1 ends at step 5, power 10 gives 10; top = ceil(37/10)*10 = 40, so there are
// 5 ticks. Zero, negative and NaN keep the default 1/1.
CountScale CountScaleFor(double largest) {
    CountScale scale;
    if (!(largest > 0)) return scale;
    largest = std::min(largest, 1e15);  // counts never come near; keeps the steps in range
    const double wanted = largest / 5;
    for (int64_t power = 1; scale.step < wanted; power *= 10) {
        for (const int64_t factor : {1, 2, 5}) {
            scale.step = factor * power;
            if (scale.step >= wanted) break;
        }
    }
    // Rounds up to a whole number of steps, so the top is never below Largest.
    scale.top = static_cast<int64_t>(std::ceil(largest / static_cast<double>(scale.step))) * scale.step;
    return scale;
}

}  // namespace tw
