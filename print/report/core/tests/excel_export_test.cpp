// The Excel export, checked in the workbook's own XML: page set-up, the header's
// merged blocks, column widths, page breaks, cell looks, and numbers stored as
// numbers with the formats that show them as printed.
#include <gmock/gmock.h>

#include <QDir>
#include <filesystem>

#include "lib/action_errors.h"
#include "lib/format_settings.h"
#include "print/report/core/export_files.h"
#include "print/report/core/tests/report_test_support.h"
#include "print/report/core/tests/xlsx_reader.h"

namespace tw::testing {
namespace {

using ::testing::Contains;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Optional;
using ::testing::Pair;

// Each test starts and ends with default format settings, so a test that switches locale cannot
// affect the next one.
class ExcelExportTest : public ::testing::Test {
  protected:
    ExcelExportTest() {
        SetDefaultFormatSettings(FormatSettings());
        pinReport(report);
        report.SetOrientation(prtLandscape);
    }
    ~ExcelExportTest() override { SetDefaultFormatSettings(FormatSettings()); }

    // A table of three rows with its columns' looks, a page break and a row with
    // columns of no width.
    void writeWorkbook(const std::string& file) {
        // The workbook has a bold first row and two data rows whose columns carry a fill, borders
        // and a double bottom rule. After a page break comes a row whose own format adds a sixth
        // column and gives columns two and six zero width.
        chooseExport(frontEnd, ffExcel, foFile, file);
        report.BeginReport();
        report.SetTableFormat("<1|<1|>1|>1|^1");
        report.GetColumnFormat(1).Brush = {0xC0C0C0, bsSolid};
        report.GetColumnFormat(2).CellBorders = {cbTop, cbLeft};
        report.GetColumnFormat(3).AccountingLines = {tbDoubleBottom};
        report.GetColumnFormat(4).CellBorders = {cbRight, cbBottom};
        report.BeginTable();
        report.PrintRow("\"B\"Day|Type|Amount|Share|Done");
        report.PrintRow("Mon|Micropause|$1,234.50|12%|TRUE");
        report.PrintRow("Tue|Exercise|-$12|1,23|false");
        report.EndTable();
        report.NewPage();
        report.PrintRow("\"<1|<0|>1|>1|^1|<0\"Wed|hidden?|3|4|5|6");
        report.EndDoc();
    }

    FakePrinter a4{A4At600Dpi()};
    RecordingFrontEnd frontEnd;
    TPrnReport report{a4, frontEnd};
};

TEST_F(ExcelExportTest, TheSheetPrintsAsTheReportsPages) {
    const std::string file = tempFile("week.xlsx");
    writeWorkbook(file);
    const XlsxSheet sheet(file);
    ASSERT_TRUE(sheet.loaded());
    EXPECT_EQ(sheet.pageSetup("orientation"), "landscape");
    EXPECT_EQ(sheet.pageMargin("left"), "0.5");
    EXPECT_EQ(sheet.pageMargin("right"), "0.5");
    EXPECT_EQ(sheet.pageMargin("top"), "0.5");
    EXPECT_EQ(sheet.pageMargin("bottom"), "0.8");
    // The second page begins after the five rows of the first.
    EXPECT_THAT(sheet.rowBreaks(), ElementsAre(5));
}

TEST_F(ExcelExportTest, TheHeaderSpansTwoMergedBlocksOnEveryPage) {
    const std::string file = tempFile("week.xlsx");
    writeWorkbook(file);
    const XlsxSheet sheet(file);
    // Each header row is merged as two blocks on page one (rows 1 and 2) and again on page two
    // (rows 6 and 7). Page two's header follows the first page's three table rows.
    EXPECT_THAT(sheet.mergedRanges(),
                ElementsAre("A1:D1", "E1:I1", "A2:D2", "E2:I2", "A6:D6", "E6:I6", "A7:D7", "E7:I7"));
    const auto text = [&](const char* reference) {
        return sheet.cell(reference).value_or(XlsxSheet::Cell{}).text;
    };
    EXPECT_EQ(text("A1"), "Tidewell");
    EXPECT_EQ(text("E1"), "Mon Jan 5 2026 09:07    Page 1");
    // The title's ampersand and angle brackets read back as plain text.
    EXPECT_EQ(text("A2"), "Week & <Breaks>");
    EXPECT_EQ(text("E2"), "Requested by Dana");
    EXPECT_EQ(text("E6"), "Mon Jan 5 2026 09:07    Page 2");
    EXPECT_EQ(sheet.cell("E1")->align, "right");
    // A later page's header does not take the table's shading.
    EXPECT_EQ(sheet.cell("A6")->fill, "");
}

TEST_F(ExcelExportTest, ColumnsTakeTheTablesWidthsAndOnlyNeverSizedOnesHide) {
    const std::string file = tempFile("week.xlsx");
    writeWorkbook(file);
    const XlsxSheet sheet(file);
    // One inch is 3410 256ths of a character, whatever the header spans.
    const double oneInch = sheet.column(1).value_or(std::pair{0.0, true}).first;
    // Column 1's width serves as the one-inch reference for the loop below.
    EXPECT_THAT(oneInch, DoubleNear(3410.0 / 256 + 0.71, 0.05));
    for (int column = 1; column <= 5; ++column) {
        EXPECT_THAT(sheet.column(column), Optional(Pair(DoubleNear(oneInch, 0.001), false))) << column;
    }
    // Column B is zero wide only in the last row and stays visible because it was sized earlier.
    // Column F, never given a width, is hidden.
    EXPECT_THAT(sheet.column(6), Optional(Pair(DoubleNear(0, 0.001), true)));
}

TEST_F(ExcelExportTest, CellsCarryTheirColumnsLook) {
    const std::string file = tempFile("week.xlsx");
    writeWorkbook(file);
    const XlsxSheet sheet(file);
    // Row 3 is bold from the "B" prefix and row 4 is not, so the style lasts one row.
    EXPECT_TRUE(sheet.cell("A3")->bold);
    EXPECT_FALSE(sheet.cell("A4")->bold);
    EXPECT_EQ(sheet.cell("A4")->fill, "FFC0C0C0");
    // Column 2 has borders but no fill, and only the sides it names get a line, so its bottom
    // stays empty.
    EXPECT_EQ(sheet.cell("B4")->fill, "");
    EXPECT_EQ(sheet.cell("B4")->top, "thin");
    EXPECT_EQ(sheet.cell("B4")->left, "thin");
    EXPECT_EQ(sheet.cell("B4")->bottom, "");
    // The double-bottom accounting rule becomes a double bottom border.
    EXPECT_EQ(sheet.cell("C4")->bottom, "double");
    EXPECT_EQ(sheet.cell("D4")->right, "thin");
    EXPECT_EQ(sheet.cell("D4")->bottom, "thin");
    EXPECT_EQ(sheet.cell("A4")->align, "left");
    EXPECT_EQ(sheet.cell("C4")->align, "right");
    EXPECT_EQ(sheet.cell("E4")->align, "center");
}

TEST_F(ExcelExportTest, NumbersAreNumbersShownAsPrinted) {
    const std::string file = tempFile("week.xlsx");
    writeWorkbook(file);
    const XlsxSheet sheet(file);
    // An empty type means a number, b a boolean and s a shared string; the format is the number
    // format that shows the value as it was printed.
    const struct {
        const char* reference;
        const char* type;
        const char* text;
        const char* format;
    } cases[] = {
        {"C4", "", "1234.5", "$0,000.00"},
        {"D4", "", "0.12", "00%"},
        {"E4", "b", "1", ""},
        {"C5", "", "-12", "$00"},
        {"D5", "s", "1,23", ""},  // a separator out of place keeps the text
        {"E5", "b", "0", ""},
        {"B5", "s", "Exercise", ""},
        {"C8", "", "3", "0"},
    };
    for (const auto& each : cases) {
        const std::optional<XlsxSheet::Cell> cell = sheet.cell(each.reference);
        ASSERT_TRUE(cell) << each.reference;
        EXPECT_EQ(cell->type, each.type) << each.reference;
        EXPECT_EQ(cell->text, each.text) << each.reference;
        EXPECT_EQ(cell->numberFormat, each.format) << each.reference;
    }
}

TEST_F(ExcelExportTest, NumbersAreReadInTheLocaleAndFormattedInTheSheetsNotation) {
    FormatSettings german;
    german.DecimalSeparator = ",";
    german.ThousandSeparator = ".";
    // German separators make 1.234,50 read as 1234.5, yet the stored format uses the sheet's own
    // notation, with a comma for thousands and a point for decimals.
    SetDefaultFormatSettings(german);
    const std::string file = tempFile("german.xlsx");
    chooseExport(frontEnd, ffExcel, foFile, file);
    // NoHeaders puts the row at A1.
    report.NoHeaders = true;
    report.BeginReport();
    report.PrintRow("\"<1|>1\"1.234,50|2,5%");
    report.EndDoc();
    const XlsxSheet sheet(file);
    EXPECT_EQ(sheet.cell("A1")->text, "1234.5");
    EXPECT_EQ(sheet.cell("A1")->numberFormat, "0,000.00");
    EXPECT_EQ(sheet.cell("B1")->text, "0.025");
    EXPECT_EQ(sheet.cell("B1")->numberFormat, "0.0%");
}

TEST_F(ExcelExportTest, EveryExportIsAWorkbookOfItsOwn) {
    writeWorkbook(tempFile("first.xlsx"));
    // The second export in the same report must not carry over the first workbook's strings,
    // merges or page breaks.
    chooseExport(frontEnd, ffExcel, foFile, tempFile("second.xlsx"));
    report.NoHeaders = true;
    report.BeginReport();
    report.PrintRow("only this");
    report.EndDoc();
    const XlsxSheet second(tempFile("second.xlsx"));
    EXPECT_THAT(second.strings(), ElementsAre("only this"));
    EXPECT_THAT(second.mergedRanges(), IsEmpty());
    EXPECT_THAT(second.rowBreaks(), IsEmpty());
}

TEST_F(ExcelExportTest, AWorkbookThatCannotBeWrittenLeavesTheOldFileAndNoPart) {
    const std::string file = tempFile("kept.xlsx");
    // An old file is put in place first so the test can see it survive the failed write.
    CommitExportFile(file, "old");
    chooseExport(frontEnd, ffExcel, foFile, file);
    report.BeginReport();
    report.PrintRow(std::string(40000, 'x'));  // more than a cell holds
    try {
        // The failure surfaces from EndDoc as EActionFailed naming the file.
        report.EndDoc();
        ADD_FAILURE() << "no error";
    } catch (const EActionFailed& error) {
        EXPECT_THAT(error.what(), HasSubstr(file));
    }
    EXPECT_EQ(readFile(file), "old");
    // The temporary folder holds only the old file, so no part-written workbook is left beside it,
    // and the report has stopped printing.
    EXPECT_THAT(folderEntries(QDir::tempPath().toStdString()), ElementsAre("kept.xlsx"));
    EXPECT_FALSE(report.IsPrinting());
}

}  // namespace
}  // namespace tw::testing
