// The Break Analysis page's printing, as a user prints: the toolbar's Print, the
// output options dialog, and (with no printer installed) the PDF file asked for.
// The PDF's pages, title and text are read back with pdfinfo and pdftotext.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <array>
#include <filesystem>
#include <map>

#include "console/analysispage/break_chart.h"
#include "console/analysispage/break_grid.h"
#include "console/analysispage/tests/analysis_page_fixture.h"
#include "lib/numbers.h"
#include "print/desktop/print_options_dialog.h"
#include "print/desktop/qt_printer_link.h"
#include "print/desktop/tests/gui_test_support.h"
#include "print/report/core/prn_report.h"

namespace tw {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The micro-pauses of a list of break events, counted here from the events:
// displayed, ignored and natural, in all and per day of the month.
struct Counts {
    std::array<int, 3> micropauses{};
    std::map<int, std::array<int, 3>> micropauseDays;

    explicit Counts(const std::vector<BreakEvent>& events) {
        for (const BreakEvent& event : events) {
            if (!event.MicroPause) continue;
            std::array<int, 3>& day = micropauseDays[DayOfDate(event.When)];
            const int values[] = {event.Displayed, event.Ignored, event.NaturalBreak};
            for (size_t i = 0; i < 3; ++i) {
                micropauses[i] += values[i];
                day[i] += values[i];
            }
        }
    }
};

class AnalysisPrintTest : public AnalysisPageTest {
  protected:
    void SetUp() override {
        AnalysisPageTest::SetUp();
        if (SystemPrinter().HasPrinter()) GTEST_SKIP() << "a printer is installed; pages would go to paper";
    }

    // Answers the options dialog with Press, from the dialog's own event loop.
    void onOptions(void (*press)(TFrmPrnOptions&)) {
        answers.add([press](QWidget* window) {
            auto* dialog = qobject_cast<TFrmPrnOptions*>(window);
            ASSERT_NE(dialog, nullptr) << window->metaObject()->className();
            QTimer::singleShot(0, dialog, [dialog, press] { press(*dialog); });
        });
    }

    // Prints with the toolbar's Print, the options dialog's Print and the PDF file
    // in the file dialog that follows.
    void printToPdf() {
        onOptions([](TFrmPrnOptions& dialog) { dialog.btnPrint->click(); });
        answers.chooseFile(QString::fromStdString(pdf));
        button("btnPrint")->click();
        EXPECT_TRUE(answers.allAnswered());
        EXPECT_TRUE(shown.empty());
    }

    void showTable() const { page->findChild<QTabWidget*>("pcAnalysis")->setCurrentIndex(1); }

    // The first page's width and height in points, as pdfinfo gives them.
    std::pair<double, double> pageSize() const {
        const QRegularExpressionMatch size =
            QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(testing::pdfInfo(pdf));
        return size.hasMatch() ? std::pair{size.captured(1).toDouble(), size.captured(2).toDouble()}
                               : std::pair{0.0, 0.0};
    }

    std::string pdfTitle() const {
        const QRegularExpressionMatch title =
            QRegularExpression(R"(Title:\s+([^\n]*))").match(testing::pdfInfo(pdf));
        return title.hasMatch() ? title.captured(1).toStdString() : std::string();
    }

    // A month with breaks of both kinds on every day, so that its table runs over
    // a page: 31 days of two rows, a header and a total.
    void saveFullMonth(TDateTime month) const {
        std::vector<BreakEvent> events;
        const int days = DaysInMonthOf(MonthOfDate(month), YearOfDate(month));
        for (int day = 0; day < days; ++day) {
            for (const bool micro : {true, false}) {
                BreakEvent event;
                event.When = month + day + 10.5 / 24;
                event.MicroPause = micro;
                event.Displayed = true;
                events.push_back(event);
            }
        }
        writeEvents(MonthFileName(dataPath(), month, Now()), events);
    }

    // The printed table's rows, one a line as pdftotext lays the page out, blanks
    // between cells made single.
    std::vector<std::string> tableLines() const {
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
        pdftotext.waitForFinished(30000);
        std::vector<std::string> lines;
        for (const QString& line : QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\n')) {
            const QString row = line.simplified().remove('\f');
            if (!row.isEmpty()) lines.push_back(row.toStdString());
        }
        return lines;
    }

    const std::string pdf = testing::tempPath("analysis.pdf");
    testing::ModalAnswers answers;
};

TEST_F(AnalysisPrintTest, TheChartPrintsOnOnePageUnderItsTitle) {
    const TDateTime month = monthsAgo(1);
    saveMonth(month, 3);
    show();
    chooseMonth(1);
    const std::string title = page->ChartReport().title().toStdString();
    printToPdf();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(testing::pdfPageCount(pdf), 1);
    const auto [width, height] = pageSize();
    EXPECT_GT(width, height) << "the chart's page is landscape";
    EXPECT_EQ(pdfTitle(), title);
    const std::vector<std::string> pages = testing::pdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    // The chart's own words, drawn onto the page: its title and its bar labels.
    EXPECT_THAT(pages[0], HasSubstr("Micropauses and Exercise Breaks for Selected Month"));
    EXPECT_THAT(pages[0], HasSubstr("Recommended Breaks"));
    EXPECT_THAT(pages[0], HasSubstr("Natural Breaks"));
}

TEST_F(AnalysisPrintTest, AFullMonthsTablePrintsOnOnePageWithItsHeaderAndTotal) {
    const TDateTime month = monthsAgo(1);
    saveFullMonth(month);
    const int days = DaysInMonthOf(MonthOfDate(month), YearOfDate(month));
    show();
    chooseMonth(1);
    showTable();
    ASSERT_EQ(page->GridReport().RowCount(), days * 2 + 2);
    printToPdf();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(testing::pdfPageCount(pdf), 1);
    const auto [width, height] = pageSize();
    EXPECT_LT(width, height) << "the table's page is portrait";
    EXPECT_EQ(pdfTitle(), page->ChartReport().title().toStdString());

    std::vector<std::string> expected{"Day Type Displayed Ignored Natural Break"};  // the printout's names
    for (int day = 1; day <= days; ++day) {
        expected.push_back(IntToText(day) + " Micropause 1 0 0");
        expected.push_back(IntToText(day) + " Exercise Break 1 0 0");
    }
    expected.push_back("Total " + IntToText(days * 2) + " 0 0");
    EXPECT_EQ(tableLines(), expected);
}

TEST_F(AnalysisPrintTest, TheTableOfOneKindPrintsItsRowsAndTheirTotal) {
    const Counts counts(saveMonth(monthsAgo(1), 8));
    show();
    chooseMonth(1);
    showTable();
    button("btnExercises")->click();
    printToPdf();
    const std::vector<std::string> lines = tableLines();
    ASSERT_EQ(lines.size(), counts.micropauseDays.size() + 2);
    EXPECT_EQ(lines.front(), "Day Type Displayed Ignored Natural Break");
    size_t line = 1;
    for (const auto& [day, values] : counts.micropauseDays) {
        EXPECT_EQ(lines[line++], IntToText(day) + " Micropause " + IntToText(values[0]) + " " +
                                     IntToText(values[1]) + " " + IntToText(values[2]));
    }
    const std::array<int, 3>& total = counts.micropauses;
    EXPECT_EQ(lines.back(),
              "Total " + IntToText(total[0]) + " " + IntToText(total[1]) + " " + IntToText(total[2]));
    EXPECT_EQ(pdfTitle(), "Micropauses  for Selected Month " + combo("cboSelectMonth")->Text());
}

TEST_F(AnalysisPrintTest, CancellingTheOptionsPrintsNothingAndSaysNothing) {
    saveMonth(monthsAgo(1), 4);
    show();
    chooseMonth(1);
    onOptions([](TFrmPrnOptions& dialog) { dialog.btnCancel->click(); });
    button("btnPrint")->click();
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(AnalysisPrintTest, APeriodWithoutBreaksOffersNothingToPrint) {
    show();            // the current day, with no log at all
    answers.cancel();  // would answer a dialog, were one to open
    button("btnPrint")->click();
    EXPECT_FALSE(answers.allAnswered());
    EXPECT_TRUE(shown.empty());
}

// No month's table runs over a page, so later pages are seen here directly.
TEST_F(AnalysisPrintTest, LaterPagesStartALineDown) {
    show();
    TPrnReport& report = page->PWinReport1();
    report.BeginDoc();
    const int firstTop = report.GetY();
    report.NewPage();
    EXPECT_EQ(report.GetPageNumber(), 2);
    EXPECT_EQ(report.GetY(), firstTop + report.GetLineHeight());
    report.StopReport();
}

}  // namespace
}  // namespace tw
