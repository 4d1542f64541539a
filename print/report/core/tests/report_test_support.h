#pragma once

#include <gmock/gmock.h>

#include <optional>
#include <string>

#include "lib/date_time.h"
#include "print/engine/tests/fake_printer.h"
#include "print/report/core/prn_report.h"
#include "print/report/core/tests/recording_front_end.h"

namespace tw::testing {

// The whole content of a file; nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& fileName);
// A path in the test's temporary folder.
std::string tempFile(const std::string& name);
// The names in a folder, sorted.
std::vector<std::string> folderEntries(const std::string& folder);

// Monday 5 January 2026, 09:07.
TDateTime headerTime();

// The options dialog of FrontEnd will choose an export of Format to File for
// Output.
void chooseExport(RecordingFrontEnd& frontEnd, TFileFormat format, TFileOutput output,
                  const std::string& file);

// Pins what a report's outputs depend on besides what it is given: the clock, the
// company, the requester and the title.
void pinReport(TPrnReport& report);

// A report over a test printer and desktop, with the locale, the clock, the
// company and the requester pinned, so that its outputs are the same on every
// machine.
class ReportTest : public ::testing::Test {
  protected:
    ReportTest();
    ~ReportTest() override;

    // The options dialog will choose an export of Format to File for Output.
    void exportTo(TFileFormat format, TFileOutput output, const std::string& file);
    // A small report: a line, a table of four rows (one with its own format, one
    // bold and underlined, one with quotes and markup), a blank line, a last line.
    void writeSmallReport();

    FakePrinter printer;
    RecordingFrontEnd frontEnd;
    TPrnReport report{printer, frontEnd};
};

}  // namespace tw::testing
