// Length units, paper geometry, margins and their clamps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "print/engine/print_errors.h"
#include "print/engine/prn_printer.h"
#include "print/engine/tests/fake_printer.h"

namespace tw {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Without a printer the fallback paper depends on the unit: letter in inches, but A4 with 6 mm
// offsets in millimetres and centimetres. One inch is 300 pixels either way.
TEST(GeometryTest, WithoutAPrinterThePaperIsLetterAt300DotsPerInchInEveryUnit) {
    struct Case {
        TMeasureUnit unit;
        double width, height, offset, oneInch;
    };
    const Case cases[] = {
        {muInches, 8.5, 11.0, 0.25, 1.0},
        {muMillimeters, 210.0, 297.0, 6.0, 25.4},
        {muCentimeters, 21.0, 29.7, 0.6, 2.54},
    };
    for (const Case& c : cases) {
        // Labels any failure with the unit being checked.
        SCOPED_TRACE(static_cast<int>(c.unit));
        FakePrinter none;
        TPrnPrinter printer(none);
        printer.SetMeasureUnit(c.unit);
        EXPECT_DOUBLE_EQ(printer.GetPageWidth(), c.width);
        EXPECT_DOUBLE_EQ(printer.GetPageHeight(), c.height);
        EXPECT_DOUBLE_EQ(printer.GetPhysicalOffsetLeft(), c.offset);
        EXPECT_DOUBLE_EQ(printer.GetPhysicalOffsetTop(), c.offset);
        EXPECT_DOUBLE_EQ(printer.GetPhysicalOffsetRight(), c.offset);
        EXPECT_DOUBLE_EQ(printer.GetPhysicalOffsetBottom(), c.offset);
        EXPECT_DOUBLE_EQ(printer.GetPrintableWidth(), c.width - 2 * c.offset);
        EXPECT_DOUBLE_EQ(printer.GetPrintableHeight(), c.height - 2 * c.offset);
        // An inch written in each unit maps to the same 300 pixels, so the resolution does not
        // depend on the unit.
        EXPECT_EQ(printer.UnitsToPixelsX(c.oneInch), 300);
        EXPECT_EQ(printer.UnitsToPixelsY(c.oneInch), 300);
        EXPECT_DOUBLE_EQ(printer.PixelsToUnitsX(300), c.oneInch);
        EXPECT_DOUBLE_EQ(printer.PixelsToUnitsY(150), c.oneInch / 2);
    }
}

TEST(GeometryTest, APrinterGivesItsOwnResolutionPaperAndOffsets) {
    FakePrinter a4(A4At600Dpi());
    TPrnPrinter printer(a4);
    // Paper sizes come from pixels over dpi: 4960 / 600 is about 8.267 inches, and times 25.4 that
    // is 209.97 mm; the 94-pixel offset is 3.98 mm.
    EXPECT_DOUBLE_EQ(printer.GetPageWidth(), 4960.0 / 600);
    EXPECT_DOUBLE_EQ(printer.GetPageHeight(), 7016.0 / 600);
    EXPECT_DOUBLE_EQ(printer.GetPhysicalOffsetLeft(), 94.0 / 600);
    EXPECT_EQ(printer.UnitsToPixelsX(1), 600);
    printer.SetMeasureUnit(muMillimeters);
    EXPECT_NEAR(printer.GetPageWidth(), 209.97, 0.01);
    EXPECT_NEAR(printer.GetPhysicalOffsetTop(), 3.98, 0.01);
    // A new printer's margins lie on the unprintable offsets.
    EXPECT_EQ(printer.GetLeftMarginPixels(), 0);
    EXPECT_EQ(printer.GetTopMarginPixels(), 0);
    // The print area spans the paper less both 94-pixel offsets: 4960 - 188 = 4772.
    EXPECT_EQ(printer.GetPrintAreaWidth(), 4960 - 2 * 94);
}

TEST(GeometryTest, LengthsRoundToTheNearestPixelHalvesToEven) {
    // At 2 dpi a quarter unit is half a pixel, so each case lands exactly on a .5 and shows the
    // tie going to the even neighbour: 0.5→0, 1.5→2, 2.5→2, 3.5→4, -1.5→-2.
    FakePrinter coarse(PrinterMetrics{2, 2, 17, 22, 0, 0});
    TPrnPrinter printer(coarse);
    EXPECT_EQ(printer.UnitsToPixelsX(0.25), 0);  // 0.5
    EXPECT_EQ(printer.UnitsToPixelsX(0.75), 2);  // 1.5
    EXPECT_EQ(printer.UnitsToPixelsX(1.25), 2);  // 2.5
    EXPECT_EQ(printer.UnitsToPixelsY(1.75), 4);  // 3.5
    EXPECT_EQ(printer.UnitsToPixelsY(-0.75), -2);
}

TEST(GeometryTest, ThePrintAreaLiesInsideTheMargins) {
    FakePrinter none;
    TPrnPrinter printer(none);
    // Sets all four margins to half an inch through member-function pointers.
    for (const auto& set : {&TPrnPrinter::SetMarginLeft, &TPrnPrinter::SetMarginRight,
                            &TPrnPrinter::SetMarginTop, &TPrnPrinter::SetMarginBottom}) {
        (printer.*set)(0.5);
    }
    // A 0.5 inch margin is 150 pixels, of which the 75-pixel unprintable offset is already lost,
    // leaving 75 pixels in the printable area.
    EXPECT_EQ(printer.GetLeftMarginPixels(), 75);
    EXPECT_EQ(printer.GetBottomMarginPixels(), 75);
    // Letter at 300 dpi is 2550 x 3300; less the offsets that is 2400 x 3150, and less the two
    // 75-pixel margins 2250 x 3000.
    EXPECT_EQ(printer.GetPrintAreaWidth(), 2400 - 150);
    EXPECT_EQ(printer.GetPrintAreaHeight(), 3150 - 150);
    EXPECT_EQ(printer.GetColumnLeft(), 0);
    EXPECT_EQ(printer.GetColumnRight(), 2250);
    printer.Indent = 0.5;
    printer.PageColumns = pcDouble;
    // Indent moves the column's left edge 150 pixels (0.5 inch), and with two page columns the
    // first ends 15 pixels short of the middle of 2250.
    EXPECT_EQ(printer.GetColumnLeft(), 150);
    EXPECT_EQ(printer.GetColumnRight(), 1125 - 15);
}

// A margin below the unprintable offset (0.25) is raised to it, and one beyond the paper less the
// opposite offset is cut to 8.25 across or 10.75 down. OnPagesChange fires once even when the
// value is clamped.
TEST(GeometryTest, MarginsAreClampedToTheUnprintableOffsetsAndThePaper) {
    struct Case {
        void (TPrnPrinter::*set)(double);
        double (TPrnPrinter::*get)() const;
        double value;
        double expected;
    };
    const Case cases[] = {
        {&TPrnPrinter::SetMarginLeft, &TPrnPrinter::MarginLeft, 0, 0.25},
        {&TPrnPrinter::SetMarginLeft, &TPrnPrinter::MarginLeft, 9, 8.25},
        {&TPrnPrinter::SetMarginRight, &TPrnPrinter::MarginRight, 1.5, 1.5},
        {&TPrnPrinter::SetMarginRight, &TPrnPrinter::MarginRight, -2, 0.25},
        {&TPrnPrinter::SetMarginTop, &TPrnPrinter::MarginTop, 20, 10.75},
        {&TPrnPrinter::SetMarginTop, &TPrnPrinter::MarginTop, 0.1, 0.25},
        {&TPrnPrinter::SetMarginBottom, &TPrnPrinter::MarginBottom, 11, 10.75},
        {&TPrnPrinter::SetMarginBottom, &TPrnPrinter::MarginBottom, 0.8, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        FakePrinter none;
        TPrnPrinter printer(none);
        int notified = 0;
        printer.OnPagesChange = [&] { ++notified; };
        (printer.*c.set)(c.value);
        EXPECT_DOUBLE_EQ((printer.*c.get)(), c.expected);
        EXPECT_EQ(notified, 1);
    }
}

// During a document each page setting throws and leaves margins, orientation, unit, the line
// written and the final page count as they were. A unit change fails with the top-margin message.
TEST(GeometryTest, PageSettingsCannotChangeWhilePrinting) {
    struct Case {
        std::function<void(TPrnPrinter&)> change;
        const char* message;
    };
    const Case cases[] = {
        {[](TPrnPrinter& p) { p.SetMarginTop(1); }, "Unable to change top margin while printing"},
        {[](TPrnPrinter& p) { p.SetMarginBottom(1); }, "Unable to change bottom margin while printing"},
        {[](TPrnPrinter& p) { p.SetMarginLeft(1); }, "Unable to change left margin while printing"},
        {[](TPrnPrinter& p) { p.SetMarginRight(1); }, "Unable to change right margin while printing"},
        {[](TPrnPrinter& p) { p.SetOrientation(prtLandscape); },
         "Unable to change orientation while printing"},
        {[](TPrnPrinter& p) { p.ClearContents(); }, "Can't clear contents while printing"},
        {[](TPrnPrinter& p) { p.SetMeasureUnit(muMillimeters); },
         "Unable to change top margin while printing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        FakePrinter a4(A4At600Dpi());
        TPrnPrinter printer(a4);
        printer.SetMarginTop(0.5);
        printer.BeginDoc();
        printer.WriteLn("kept");
        EXPECT_THAT([&] { c.change(printer); }, ThrowsMessage<EPagePrinter>(c.message));
        EXPECT_DOUBLE_EQ(printer.MarginTop(), 0.5);
        EXPECT_EQ(printer.Orientation(), prtPortrait);
        EXPECT_EQ(printer.MeasureUnit(), muInches);
        EXPECT_EQ(printer.GetLineNumber(), 1);
        printer.EndDoc();
        EXPECT_EQ(printer.GetPageCount(), 1);
    }
}

// A unit change converts every stored length: 0.5 inch is 12.7 mm, and the right margin, never
// set, is its 0.25 inch offset converted to 6.35 mm.
TEST(GeometryTest, ChangingTheUnitConvertsEveryLength) {
    FakePrinter none;
    TPrnPrinter printer(none);
    printer.SetMarginTop(0.5);
    printer.SetMarginLeft(0.5);
    printer.PageBorderOffset = 0.1;
    printer.DefaultColWidth = 1;
    printer.SetTableFormat("<1|>2");
    printer.SetMeasureUnit(muMillimeters);
    EXPECT_DOUBLE_EQ(printer.MarginTop(), 12.7);
    EXPECT_DOUBLE_EQ(printer.MarginLeft(), 12.7);
    EXPECT_DOUBLE_EQ(printer.MarginRight(), 6.35);
    EXPECT_DOUBLE_EQ(printer.PageBorderOffset, 2.54);
    EXPECT_DOUBLE_EQ(printer.DefaultColWidth, 25.4);
    EXPECT_EQ(printer.GetTableFormat(), "<25.4|>50.8");
    // The fallback paper turns to A4 with a 6 mm offset in millimetres, so the left margin's
    // pixels come from 12.7 - 6 and not from the converted inch offset.
    EXPECT_EQ(printer.GetLeftMarginPixels(), printer.UnitsToPixelsX(12.7 - 6));
    printer.SetMeasureUnit(muCentimeters);
    EXPECT_DOUBLE_EQ(printer.MarginTop(), 1.27);
    // Going from millimetres to centimetres divides each width by ten.
    EXPECT_EQ(printer.GetTableFormat(), "<2.54|>5.08");
}

TEST(GeometryTest, OrientationTurnsThePaperOfAPrinter) {
    FakePrinter a4(A4At600Dpi());
    TPrnPrinter printer(a4);
    printer.SetOrientation(prtLandscape);
    EXPECT_EQ(printer.Orientation(), prtLandscape);
    // Landscape swaps the sides: the A4 height of 7016 pixels becomes the width.
    EXPECT_DOUBLE_EQ(printer.GetPageWidth(), 7016.0 / 600);
    EXPECT_DOUBLE_EQ(printer.GetPageHeight(), 4960.0 / 600);
}

// Without metrics the orientation is refused, yet listeners are still told once of a page change.
TEST(GeometryTest, WithoutAPrinterOrientationStaysPortrait) {
    FakePrinter none;
    TPrnPrinter printer(none);
    int notified = 0;
    printer.OnPagesChange = [&] { ++notified; };
    printer.SetOrientation(prtLandscape);
    EXPECT_EQ(printer.Orientation(), prtPortrait);
    EXPECT_DOUBLE_EQ(printer.GetPageWidth(), 8.5);
    EXPECT_EQ(notified, 1);
}

// Here the fallback paper itself is turned, in each unit, and turns back for portrait.
TEST(GeometryTest, APrinterThatTakesTheOrientationWithoutPaperTurnsTheFallbackPaper) {
    const struct {
        TMeasureUnit unit;
        double width, height;
    } cases[] = {{muInches, 11.0, 8.5}, {muMillimeters, 297.0, 210.0}, {muCentimeters, 29.7, 21.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        FakePrinter file;
        file.takesOrientation = true;
        TPrnPrinter printer(file);
        printer.SetMeasureUnit(c.unit);
        printer.SetOrientation(prtLandscape);
        EXPECT_EQ(printer.Orientation(), prtLandscape);
        EXPECT_DOUBLE_EQ(printer.GetPageWidth(), c.width);
        EXPECT_DOUBLE_EQ(printer.GetPageHeight(), c.height);
        printer.SetOrientation(prtPortrait);
        EXPECT_DOUBLE_EQ(printer.GetPageWidth(), c.height);
    }
}

// Both printer objects share one FakePrinter, and the title is read from it, so a title set
// through one is seen through the other.
TEST(GeometryTest, TheTitleLivesInThePrinter) {
    FakePrinter none;
    TPrnPrinter first(none);
    TPrnPrinter second(none);
    first.SetTitle("Break analysis");
    EXPECT_EQ(second.GetTitle(), "Break analysis");
}

TEST(GeometryTest, TheLayoutIsThePrintersOrTheFallbackPaperInPixels) {
    FakePrinter a4(A4At600Dpi());
    const PrinterMetrics printed = TPrnPrinter(a4).LayoutMetrics();
    EXPECT_EQ(printed.dpiX, 600);
    EXPECT_EQ(printed.paperWidth, 4960);
    EXPECT_EQ(printed.offsetY, 94);

    FakePrinter none;
    TPrnPrinter printer(none);
    printer.SetMeasureUnit(muMillimeters);  // the layout is in pixels whatever the unit
    const PrinterMetrics fallback = printer.LayoutMetrics();
    EXPECT_EQ(fallback.dpiX, 300);
    EXPECT_EQ(fallback.dpiY, 300);
    // The metric fallback gives pixels at 300 dpi: 210 mm is 2480.3 pixels and 297 mm is 3507.9,
    // rounded to 2480 and 3508; the 6 mm offset is 70.87, rounded to 71.
    EXPECT_EQ(fallback.paperWidth, 2480);  // 210 mm
    EXPECT_EQ(fallback.paperHeight, 3508);
    EXPECT_EQ(fallback.offsetX, 71);  // 6 mm
}

// OnDestroy runs exactly once, when the printer object leaves its scope.
TEST(GeometryTest, TheObserverIsToldWhenThePrinterGoesAway) {
    FakePrinter none;
    int told = 0;
    {
        TPrnPrinter printer(none);
        printer.OnDestroy = [&] { ++told; };
    }
    EXPECT_EQ(told, 1);
}

TEST(GeometryTest, NoCopiesMeansOne) {
    FakePrinter none;
    TPrnPrinter printer(none);
    // Zero copies reads back as one.
    printer.SetCopies(0);
    EXPECT_EQ(printer.GetCopies(), 1u);
    printer.SetCopies(3);
    EXPECT_EQ(printer.GetCopies(), 3u);
}

}  // namespace
}  // namespace tw
