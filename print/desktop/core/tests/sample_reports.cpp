#include "print/desktop/core/tests/sample_reports.h"

#include <cstdio>
#include <string>

#include "print/engine/prn_printer.h"

namespace tw {
namespace {

const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};
const char* const kNotes[] = {"Stretched the wrists", "Walked to the window",
                              "Neck rolls",           "Skipped: meeting ran long",
                              "Shoulder shrugs",      "Stood up and drank water"};

void halfInchMargins(TPrnPrinter& printer) {
    printer.SetMarginLeft(0.5);
    printer.SetMarginRight(0.5);
    printer.SetMarginTop(0.5);
    printer.SetMarginBottom(0.5);
}

// True while a row of up to two lines still fits on the page.
bool roomForARow(const TPrnPrinter& printer) {
    return printer.GetY() + 3 * printer.GetLineHeight() < printer.GetPrintAreaHeight();
}

std::string dayRow(int n) {
    char text[160];
    std::snprintf(text, sizeof text, "%s %d March|%d|%d|%d min|%d%%|%s", kDays[n % 5], 1 + n % 28, 8 + n % 7,
                  1 + n % 3, 35 + n * 7 % 40, 60 + n * 13 % 40, kNotes[n % 6]);
    return text;
}

}  // namespace

void WriteBreakReport(TPrnPrinter& printer, int pages) {
    halfInchMargins(printer);
    printer.SetTitle("Break analysis, March");
    printer.BeginDoc();
    printer.Font().SetFontSize(16);
    printer.Font().SetFontBold(true);
    printer.WriteLn("Break analysis");
    printer.Font().SetFontSize(10);
    printer.Font().SetFontBold(false);
    printer.WriteLn("Micro-pauses and exercise breaks taken, March");
    printer.NewLine();
    printer.TableGrid = true;
    printer.SetTableFormat("<1.4|>1|>0.9|>0.8|>0.8|<2.6");
    printer.BeginTable();
    printer.Font().SetFontBold(true);
    printer.WriteRow("Day|Micro-pauses|Exercises|Rest|On time|Note");
    printer.Font().SetFontBold(false);
    for (int row = 0; printer.GetPageNumber() < pages || roomForARow(printer); ++row) {
        printer.WriteRow(dayRow(row));
    }
    printer.EndTable();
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
