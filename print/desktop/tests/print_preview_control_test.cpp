// The preview control on screen: the blank page, the page's picture where its
// geometry puts it, fitting zooms, scroll ranges, the update lock, and printers
// that come and go.
#include "print/desktop/print_preview_control.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "print/desktop/core/tests/sample_reports.h"
#include "print/engine/prn_printer.h"
#include "print/engine/tests/fake_printer.h"

namespace tw {
namespace {

// A threshold of 250 on each channel lets near-white antialiased pixels count as white.
bool isWhite(QRgb pixel) {
    return qRed(pixel) > 250 && qGreen(pixel) > 250 && qBlue(pixel) > 250;
}

// True when every pixel of Area (in the image) is white.
bool allWhite(const QImage& image, const QRect& area) {
    // QRect's bottom() and right() are inclusive, so the last row and column are checked too.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!isWhite(image.pixel(x, y))) return false;
        }
    }
    return true;
}

class PaintCounter : public QObject {
  public:
    // Paint events are only counted, never consumed, so the viewport still paints normally.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

class PreviewControlTest : public ::testing::Test {
  protected:
    PreviewControlTest() {
        preview.resize(700, 600);
        preview.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&preview));
    }

    QImage shot() {
        // Pending paints are processed first so that the grab shows the latest state.
        QApplication::processEvents();
        return preview.viewport()->grab().toImage();
    }

    // The page's rectangle on the viewport.
    QRect pageOnViewport() const {
        // When the page is smaller than the viewport, its rectangle is laid out in the viewport's
        // area, so the range is widened to that size; subtracting the scroll position then gives
        // viewport coordinates.
        const QSize area = preview.ScrollRange().expandedTo(preview.viewport()->size());
        return preview.Geometry().PageRect(area).translated(-preview.ScrollPosition());
    }

    FakePrinter none;
    TPrnPrinter printer{none};
    TPrnPrintPreview preview;
};

// With no printer the page is an 8.5 inch square; at 50% on a 96 dpi screen that is 816 / 2 = 408
// pixels a side.
TEST_F(PreviewControlTest, WithoutAPrinterABlankSquarePageWithShadowAndGradient) {
    preview.SetZoomPercent(50);
    const QRect page = pageOnViewport();
    EXPECT_EQ(page.width(), page.height());
    EXPECT_EQ(page.width(), qRound(8.5 * preview.viewport()->logicalDpiX() / 2));
    const QImage image = shot();
    // The rectangle is inset by 1 pixel at the top left and 2 at the bottom right to skip the
    // page's edge.
    EXPECT_TRUE(allWhite(image, page.adjusted(1, 1, -2, -2)));  // and no margin frame
    // The shadow shows 3 pixels past both the right edge and the bottom edge.
    EXPECT_EQ(image.pixel(page.right() + 3, page.top() + 20), preview.ShadowColor().rgb());
    EXPECT_EQ(image.pixel(page.left() + 20, page.bottom() + 3), preview.ShadowColor().rgb());
    // The background gradient runs from dark at the top (lightness under 20) to more than 100
    // lighter at the foot.
    const QColor top = image.pixel(2, 1);
    const QColor foot = image.pixel(2, image.height() - 2);
    EXPECT_LT(top.lightness(), 20);
    EXPECT_GT(foot.lightness(), top.lightness() + 100);
}

TEST_F(PreviewControlTest, ThePagesPictureLandsWhereTheGeometryPutsIt) {
    printer.BeginDoc();
    // A black square one inch in and one inch wide, in 300 dpi page pixels.
    printer.GetPageCanvas().FillRect(300, 300, 600, 600, CanvasBrush{clBlack, bsSolid});
    printer.EndDoc();
    preview.SetPrnPrinter(&printer);
    preview.SetZoomPercent(100);
    preview.SetScrollPosition(QPoint(0, 0));
    const QImage image = shot();
    const QRect page = pageOnViewport();
    const int dpi = preview.viewport()->logicalDpiX();
    // The picture starts at the quarter inch the paper cannot take.
    const QPoint square = page.topLeft() + QPoint(dpi * 5 / 4, dpi * 5 / 4);
    EXPECT_EQ(QColor(image.pixel(square + QPoint(dpi / 2, dpi / 2))), QColor(Qt::black));
    // Points 4 pixels beyond each corner of the square stay white.
    EXPECT_TRUE(isWhite(image.pixel(square - QPoint(4, 4))));
    EXPECT_TRUE(isWhite(image.pixel(square + QPoint(dpi + 4, dpi + 4))));
    // The dotted margin frame lies on the quarter-inch margins.
    const QColor margin = image.pixel(page.left() + dpi / 4, page.top() + dpi * 3);
    EXPECT_FALSE(isWhite(margin.rgb()));
}

TEST_F(PreviewControlTest, AClearedPrinterShowsTheBlankPageOnly) {
    WriteNumberedPages(printer, 2);
    preview.SetPrnPrinter(&printer);
    // With the margin frame off, only the page's contents can make the page non-white.
    preview.SetShowMargins(false);
    preview.SetZoomPercent(40);
    EXPECT_FALSE(allWhite(shot(), pageOnViewport().adjusted(1, 1, -2, -2)));
    // Clearing the printer also resets its page number to 0, and the preview falls back to the
    // blank page.
    printer.ClearContents();
    EXPECT_EQ(printer.GetPageNumber(), 0);
    EXPECT_TRUE(allWhite(shot(), pageOnViewport().adjusted(1, 1, -2, -2)));
}

TEST_F(PreviewControlTest, AnotherPageNumberShowsThatPage) {
    WriteNumberedPages(printer, 2);
    preview.SetPrnPrinter(&printer);
    preview.SetZoomPercent(100);
    const QImage first = shot();
    printer.SetPageNumber(2);
    EXPECT_NE(shot(), first);
    printer.SetPageNumber(1);
    EXPECT_EQ(shot(), first);
}

// In a 1200x400 window the height limits the page, so ZoomToPage matches ZoomToHeight and stays
// below fit-to-width; in a 400x1000 window it is the other way round.
TEST_F(PreviewControlTest, ZoomToPageFitsTheHeightOfAWideWindowAndTheWidthOfATallOne) {
    WriteNumberedPages(printer, 1);
    preview.SetPrnPrinter(&printer);
    struct Case {
        QSize window;
        bool fitsHeight;
    };
    for (const Case& c : {Case{{1200, 400}, true}, Case{{400, 1000}, false}}) {
        SCOPED_TRACE(c.fitsHeight ? "wide" : "tall");
        preview.resize(c.window);
        preview.ZoomToWidth();
        const unsigned width = preview.ZoomPercent();
        preview.ZoomToHeight();
        const unsigned height = preview.ZoomPercent();
        preview.ZoomToPage();
        EXPECT_EQ(preview.ZoomPercent(), c.fitsHeight ? height : width);
        EXPECT_LT(preview.ZoomPercent(), c.fitsHeight ? width : height);
        // The whole page is in view.
        const int extent = preview.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // The ranges must fit in the contents area minus a scroll bar's thickness, with one pixel
        // of slack.
        EXPECT_LE(preview.ScrollRange().width(), preview.contentsRect().width() - extent + 1);
        EXPECT_LE(preview.ScrollRange().height(), preview.contentsRect().height() - extent + 1);
    }
}

TEST_F(PreviewControlTest, ZoomsStayWithinOneToAThousandPercent) {
    WriteNumberedPages(printer, 1);
    preview.SetPrnPrinter(&printer);
    // Zoom is clamped to the range 1 to 1000, and the fitting zooms fall to 1 when a 12x12 window
    // leaves no room at all.
    preview.SetZoomPercent(0);
    EXPECT_EQ(preview.ZoomPercent(), 1u);
    preview.SetZoomPercent(5000);
    EXPECT_EQ(preview.ZoomPercent(), 1000u);
    preview.resize(12, 12);  // a window smaller than its scroll bar
    preview.ZoomToWidth();
    EXPECT_EQ(preview.ZoomPercent(), 1u);
    preview.ZoomToPage();
    EXPECT_EQ(preview.ZoomPercent(), 1u);
}

TEST_F(PreviewControlTest, WithoutAShadowTheScrollRangeIsThePageAndTwoPixels) {
    WriteNumberedPages(printer, 1);
    preview.SetPrnPrinter(&printer);
    preview.SetZoomPercent(100);
    preview.SetShadowOffset(0);
    const QSize page = preview.Geometry().PageOnScreen();
    // With no shadow, the scroll range is the page plus 2 pixels each way, and each scroll bar's
    // maximum is that range less the viewport's size.
    EXPECT_EQ(preview.ScrollRange(), page + QSize(2, 2));
    QApplication::processEvents();
    EXPECT_EQ(preview.verticalScrollBar()->maximum(), page.height() + 2 - preview.viewport()->height());
    EXPECT_EQ(preview.horizontalScrollBar()->maximum(), page.width() + 2 - preview.viewport()->width());
}

// The lock nests: two BeginUpdate calls need two EndUpdate calls, nothing paints in between, the
// last EndUpdate paints once, and an extra EndUpdate leaves the count at zero.
TEST_F(PreviewControlTest, ChangesUnderTheUpdateLockRepaintOnceAtTheLastEndUpdate) {
    WriteNumberedPages(printer, 1);
    preview.SetPrnPrinter(&printer);
    // Zooms at which the same scroll bars show: a change of bars repaints anyway.
    preview.SetZoomPercent(60);
    PaintCounter counter;
    preview.viewport()->installEventFilter(&counter);
    shot();
    counter.paints = 0;

    preview.BeginUpdate();
    preview.BeginUpdate();
    preview.SetZoomPercent(80);
    QApplication::processEvents();
    preview.SetShadowColor(Qt::red);
    preview.SetShowMargins(false);
    preview.SetGradientBackground(false);
    printer.SetPageNumber(1);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    preview.EndUpdate();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    preview.EndUpdate();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    preview.EndUpdate();  // never below zero: the next change repaints at once
    preview.SetShadowColor(Qt::blue);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 2);
}

TEST_F(PreviewControlTest, APrinterThatGoesAwayIsLetGoOf) {
    // When the printer is destroyed, the preview's pointer to it is cleared, so the next paint
    // draws the blank page.
    auto owned = std::make_unique<TPrnPrinter>(none);
    WriteNumberedPages(*owned, 1);
    preview.SetPrnPrinter(owned.get());
    owned.reset();
    EXPECT_EQ(preview.PrnPrinter(), nullptr);
    preview.SetZoomPercent(30);
    shot();  // paints the blank page, touching nothing that is gone

    {
        // While attached, the preview sets the printer's OnPagesChange; destroying the preview
        // clears both of its callbacks.
        TPrnPrintPreview shortLived;
        shortLived.SetPrnPrinter(&printer);
        EXPECT_TRUE(printer.OnPagesChange);
    }
    EXPECT_FALSE(printer.OnPagesChange);
    EXPECT_FALSE(printer.OnDestroy);
    WriteNumberedPages(printer, 1);  // tells no one
}

TEST_F(PreviewControlTest, TheWheelScrollsTwentyPixelsANotch) {
    WriteNumberedPages(printer, 1);
    preview.SetPrnPrinter(&printer);
    preview.SetZoomPercent(150);
    // An angle delta of -240 is two notches of 120; at 20 pixels a notch the view scrolls down 40.
    QWheelEvent down(QPointF(50, 50), preview.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -240),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview.viewport(), &down);
    EXPECT_EQ(preview.ScrollPosition(), QPoint(0, 40));
}

}  // namespace
}  // namespace tw
