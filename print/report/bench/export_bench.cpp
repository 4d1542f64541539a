// Runs a 1,000-row, five-column report through each output a run can have (plain
// text, CSV, HTML part files, an Excel workbook, a report document, and the page
// document the preview shows) and prints the time of one run, the rows per second
// and, for the paged outputs, the pages per second.
#include <QDir>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "print/engine/tests/fake_printer.h"
#include "print/report/core/prn_report.h"

namespace {

constexpr int kRows = 1000;
constexpr int kRuns = 20;

// The desktop of a run that nobody watches: the export chosen is taken, the
// preview and printing cost nothing beyond the pages built for them.
class UnattendedFrontEnd : public tw::ReportFrontEnd {
  public:
    tw::OutputChoice ShowOptions(tw::TPrnReport& /*report*/) override { return {}; }
    void ShowPreview(tw::TPrnReport& /*report*/) override {}
    bool Print(tw::TPrnReport& /*report*/) override { return true; }
    void ShowInformation(const std::string& /*text*/) override {}
    void OpenFile(const std::string& /*fileName*/) override {}
    void SendMail(const std::string& /*fileName*/, bool /*withViewer*/) override {}
};

std::string row(int n) {
    return "05/" + std::to_string(1 + n % 28) + "/2026|" + (n % 2 ? "Micropause" : "Exercise break") + "|" +
           std::to_string(n % 40) + "|" + std::to_string(n % 7) + "|" + std::to_string(n * 37 % 1000) + "." +
           std::to_string(n % 10) + "%";
}

struct Output {
    const char* name;
    tw::TFileFormat format;
    tw::TFileOutput output;
    const char* file;  // empty: no file
    bool paged;
};

// One run of the report to Output; the pages it made.
int runReport(const Output& output) {
    tw::FakePrinter paper;
    UnattendedFrontEnd frontEnd;
    tw::TPrnReport report(paper, frontEnd);
    report.Company = "Tidewell";
    report.RequestedBy = "bench";
    report.SetTitle("Breaks of May");
    report.FileOptions.FileFormat = output.format;
    report.FileOptions.FileOutput = output.output;
    if (*output.file) report.FileOptions.FileName = QDir::tempPath().toStdString() + "/" + output.file;
    report.PrintOpt = tw::pShowPreview;
    report.BeginReport();
    report.SetTableFormat("<1|<1.5|>1|>1|>1.2");
    report.BeginTable();
    report.PrintRow("\"B\"Day|Type|Displayed|Ignored|Natural Break");
    for (int n = 0; n < kRows; ++n)
        report.PrintRow(row(n));
    report.EndTable();
    const int pages = report.GetPageNumber();
    report.EndDoc();
    return pages;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const Output outputs[] = {
        {"text", tw::ffAscii, tw::foFile, "bench.txt", false},
        {"CSV", tw::ffCSV, tw::foFile, "bench.csv", false},
        {"HTML part files", tw::ffHTML, tw::foFile, "bench.htm", false},
        {"Excel workbook", tw::ffExcel, tw::foFile, "bench.xlsx", false},
        {"report document", tw::ffRDF, tw::foFile, "bench.rdf", true},
        {"page document (preview)", tw::ffRDF, tw::foNone, "", true},
    };
    std::printf("report of %d rows, 5 columns; best of %d runs each\n", kRows, kRuns);
    for (const Output& output : outputs) {
        double best = 1e9;
        int pages = 0;
        for (int run = 0; run < kRuns; ++run) {
            const auto start = std::chrono::steady_clock::now();
            pages = runReport(output);
            best = std::min(best,
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        const double rowsPerSecond = kRows / best;
        const double pagesPerSecond = pages / best;
        const bool met = output.paged ? pagesPerSecond >= 500 : rowsPerSecond >= 50000;
        std::printf("%-24s %8.2f ms  %9.0f rows/s  %3d pages  %7.0f pages/s  goal %s\n", output.name,
                    best * 1000, rowsPerSecond, pages, pagesPerSecond, met ? "met" : "MISSED");
    }
    return 0;
}
