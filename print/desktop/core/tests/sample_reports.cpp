#include "print/desktop/core/tests/sample_reports.h"

#include <cstdio>
#include <functional>
#include <string>

#include "lib/date_text.h"
#include "lib/dates.h"
#include "print/engine/prn_printer.h"

namespace tw {
namespace {

const char* const kNotes[] = {"Stretched the wrists", "Walked to the window",
                              "Neck rolls",           "Skipped: meeting ran long",
                              "Shoulder shrugs",      "Stood up and drank water"};
constexpr const char* kDayTable = "<1.6|>1|>0.9|>0.8|>0.8|<2.4";

void halfInchMargins(TPrnPrinter& printer) {
    printer.SetMarginLeft(0.5);
    printer.SetMarginRight(0.5);
    printer.SetMarginTop(0.5);
    printer.SetMarginBottom(0.5);
}

// True while Lines more lines still fit on the page.
bool roomFor(const TPrnPrinter& printer, int lines) {
    return printer.GetY() + lines * printer.GetLineHeight() < printer.GetPrintAreaHeight();
}

// True while a row of up to two lines still fits on the page.
bool roomForARow(const TPrnPrinter& printer) {
    return roomFor(printer, 3);
}

// The Nth day of the calendar the samples cover, from 0 for 1 March 2026.
TDateTime calendarDay(int n) {
    return *TryEncodeDate(2026, 3, 1) + n;
}

// The row of the Nth day: its name and made-up figures.
std::string dayRow(int n) {
    char text[160];
    std::snprintf(text, sizeof text, "%s|%d|%d|%d min|%d%%|%s",
                  FormatDateTime("dddd d mmmm", calendarDay(n)).c_str(), 8 + n % 7, 1 + n % 3,
                  35 + n * 7 % 40, 60 + n * 13 % 40, kNotes[n % 6]);
    return text;
}

void writeBold(TPrnPrinter& printer, const std::function<void()>& write) {
    printer.Font().SetFontBold(true);
    write();
    printer.Font().SetFontBold(false);
}

}  // namespace

// The days of the calendar from 1 March 2026, a table for each month under its
// name, so that every row's weekday is its date's.
void WriteBreakReport(TPrnPrinter& printer, int pages) {
    halfInchMargins(printer);
    printer.SetTitle("Break analysis, spring 2026");
    printer.BeginDoc();
    printer.Font().SetFontSize(16);
    writeBold(printer, [&] { printer.WriteLn("Break analysis"); });
    printer.Font().SetFontSize(10);
    printer.WriteLn("Micro-pauses and exercise breaks taken each day");
    printer.NewLine();
    printer.TableGrid = true;
    const auto more = [&] { return printer.GetPageNumber() < pages || roomForARow(printer); };
    for (int day = 0; more();) {
        // A month starts only where its name, its header and a day fit.
        if (printer.GetPageNumber() >= pages && !roomFor(printer, 6)) break;
        const int month = MonthOfDate(calendarDay(day));
        writeBold(printer, [&] { printer.WriteLn(FormatDateTime("mmmm yyyy", calendarDay(day))); });
        printer.SetTableFormat(kDayTable);
        printer.BeginTable();
        writeBold(printer, [&] { printer.WriteRow("Day|Micro-pauses|Exercises|Rest|On time|Note"); });
        for (; MonthOfDate(calendarDay(day)) == month && more(); ++day)
            printer.WriteRow(dayRow(day));
        printer.EndTable();
        printer.NewLine();
    }
    printer.EndDoc();
}

void WriteDenseTablePage(TPrnPrinter& printer) {
    halfInchMargins(printer);
    printer.BeginDoc();
    printer.Font().SetFontSize(7);
    printer.TableGrid = true;
    printer.SetTableFormat("<0.4|<1.3|>0.8|>0.8|>0.9|>0.8|<2.5");
    printer.BeginTable();
    for (int row = 0; roomForARow(printer); ++row) {
        printer.WriteRow(std::to_string(row + 1) + "|" + dayRow(row));
    }
    printer.EndTable();
    printer.EndDoc();
}

void WriteNumberedPages(TPrnPrinter& printer, int count) {
    printer.BeginDoc();
    for (int n = 1; n <= count; ++n) {
        if (n > 1) printer.NewPage();
        printer.WriteLn("Sheet " + std::to_string(n));
    }
    printer.EndDoc();
}

}  // namespace tw
