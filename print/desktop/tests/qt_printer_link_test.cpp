// The desktop's printer under the engine. Test machines have no printer installed,
// so what is checked is the road a printer-less desktop takes.
#include "print/desktop/qt_printer_link.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPrinterInfo>

#include "print/engine/print_errors.h"
#include "print/engine/prn_printer.h"

namespace tw {
namespace {

using ::testing::ThrowsMessage;

class WithoutPrinterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The same guard as for the PDF tests: an installed printer would take a different path.
        if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this desktop has a printer";
    }
};

TEST_F(WithoutPrinterTest, TheLinkRefusesWhatNeedsAPrinterButKeepsTheTitle) {
    QtPrinterLink link;
    // No metrics without a printer, and no job can begin.
    EXPECT_FALSE(link.Metrics().has_value());
    // Its PDF pages take either orientation.
    EXPECT_TRUE(link.SetOrientation(prtLandscape));
    EXPECT_FALSE(link.BeginJob(PrinterMetrics{}));
    EXPECT_FALSE(link.JobActive());
    // Title and copies are kept even though they cannot be used.
    link.SetTitle("Break analysis");
    EXPECT_EQ(link.Title(), "Break analysis");
    link.SetCopies(3);
    EXPECT_EQ(link.Copies(), 3);
}

TEST_F(WithoutPrinterTest, ADocumentOverTheSystemPrinterIsLaidOutOnTheFallbackPaper) {
    // SystemPrinter returns the same link on every call.
    EXPECT_EQ(&SystemPrinter(), &SystemPrinter());
    TPrnPrinter printer(SystemPrinter());
    // The fallback is letter paper, 8.5 x 11 inches, at 300 pixels per inch.
    EXPECT_DOUBLE_EQ(printer.GetPageWidth(), 8.5);
    EXPECT_DOUBLE_EQ(printer.GetPageHeight(), 11.0);
    EXPECT_EQ(printer.UnitsToPixelsX(1.0), 300);
    printer.SetTitle("Weekly breaks");
    EXPECT_EQ(printer.GetTitle(), "Weekly breaks");

    // Laying out pages works without a printer; only printing them fails.
    printer.BeginDoc();
    printer.WriteLn("Monday");
    printer.EndDoc();
    ASSERT_EQ(printer.GetPageCount(), 1);
    EXPECT_THAT([&] { printer.Print(); }, ThrowsMessage<EPagePrinter>("There is no printer to print to"));
    // The refused job leaves nothing open.
    EXPECT_FALSE(SystemPrinter().JobActive());
}

}  // namespace
}  // namespace tw
