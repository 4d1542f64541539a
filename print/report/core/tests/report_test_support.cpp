/*
 * Helpers shared by the report tests: reading whole files, building paths in the temporary folder,
 * listing a folder, and the ReportTest fixture. The fixture's constructor resets the default
 * format settings and pins the clock, company, requester and title, so outputs match on every
 * machine. The destructor resets the format settings again, so a test's changes do not reach the
 * next test.
 */
#include "print/report/core/tests/report_test_support.h"

#include <QDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/format_settings.h"

namespace tw::testing {

std::optional<std::string> readFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    // A file that cannot be opened gives nothing, which tells a missing file apart from an empty
    // one.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string tempFile(const std::string& name) {
    return QDir::tempPath().toStdString() + "/" + name;
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration order is unspecified, so the names are sorted to make list comparisons
    // stable.
    std::sort(names.begin(), names.end());
    return names;
}

TDateTime headerTime() {
    return *TryEncodeDate(2026, 1, 5) + *TryEncodeTime(9, 7, 0, 0);
}

void pinReport(TPrnReport& report) {
    report.Clock = headerTime;
    report.Company = "Tidewell";
    report.RequestedBy = "Dana";
    report.SetTitle("Week & <Breaks>");
}

ReportTest::ReportTest() {
    SetDefaultFormatSettings(FormatSettings());
    pinReport(report);
}

ReportTest::~ReportTest() {
    SetDefaultFormatSettings(FormatSettings());
}

void ReportTest::exportTo(TFileFormat format, TFileOutput output, const std::string& file) {
    chooseExport(frontEnd, format, output, file);
}

void chooseExport(RecordingFrontEnd& frontEnd, TFileFormat format, TFileOutput output,
                  const std::string& file) {
    frontEnd.exportTo = OutputChoice::Export{format, output, file};
}

void ReportTest::writeSmallReport() {
    report.BeginReport();
    report.PrintRow("Breaks of the week");
    report.SetTableFormat("<1|>1");
    report.BeginTable();
    report.PrintRow("a|b");
    report.PrintRow("\"<1|>2\"a|b");
    report.PrintRow("\"BU\"a|b");
    report.PrintRow("say \"hi\"|a<b");
    report.EndTable();
    report.NewLines(1);
    report.PrintRow("The end");
    report.EndDoc();
}

}  // namespace tw::testing
