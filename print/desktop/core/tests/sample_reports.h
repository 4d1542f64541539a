#pragma once

namespace tw {

class TPrnPrinter;

// Reports for the print windows' tests, benchmark and pictures.

// A break analysis over Pages pages: a title, a heading and, for each month from
// March 2026, a table of its days with their breaks, in a grid, with half-inch
// margins.
void WriteBreakReport(TPrnPrinter& printer, int pages);

// One page packed with a small-print table of seven columns in a full grid.
void WriteDenseTablePage(TPrnPrinter& printer);

// Count pages, each holding only the words "Sheet N", so that printed sheets can
// be told apart by their text.
void WriteNumberedPages(TPrnPrinter& printer, int count);

}  // namespace tw
