// Where the preview puts a page: its size at a zoom, the scroll range, the view's
// place, the picture and margins, and the zooms that fit a window.
#include "print/desktop/core/preview_geometry.h"

#include <gtest/gtest.h>

#include "print/engine/prn_printer.h"
#include "print/engine/tests/fake_printer.h"

namespace tw {
namespace {

const QSize kScreen(96, 96);

// Letter paper at 300 dpi (no printer installed) is 816 x 1056 screen pixels at 100 %.
class PreviewGeometryTest : public ::testing::Test {
  protected:
    PreviewGeometry at(unsigned zoom, int shadow = 5) const {
        return PreviewGeometry(&printer, kScreen, zoom, shadow);
    }

    FakePrinter none;
    TPrnPrinter printer{none};
};

TEST_F(PreviewGeometryTest, WithoutAPrinterThePageIsABlankSquareOfEightAndAHalfInches) {
    const PreviewGeometry blank(nullptr, kScreen, 50, 5);
    EXPECT_EQ(blank.PageOnScreen(), QSize(408, 408));
    EXPECT_EQ(blank.ScrollRange(), QSize(420, 420));
    EXPECT_DOUBLE_EQ(blank.DeviceRatioX(), 1.0);
    EXPECT_FALSE(blank.MarginFrame(QRect(0, 0, 408, 408)).has_value());
    EXPECT_FALSE(blank.ZoomToWidth(1000, 16).has_value());
    EXPECT_FALSE(blank.ZoomToPage(QSize(1000, 800), 16).has_value());
}

TEST_F(PreviewGeometryTest, ThePageFollowsTheZoomAndTheShadowWidensTheRange) {
    struct Case {
        unsigned zoom;
        int shadow;
        QSize page, range;
    };
    const Case cases[] = {
        {100, 5, {816, 1056}, {828, 1068}}, {50, 5, {408, 528}, {420, 540}},
        {100, 0, {816, 1056}, {818, 1058}}, {100, -4, {816, 1056}, {818, 1058}},  // a negative shadow is none
        {0, 0, {8, 11}, {10, 13}},                                                // the zoom is at least 1 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        EXPECT_EQ(at(c.zoom, c.shadow).PageOnScreen(), c.page);
        EXPECT_EQ(at(c.zoom, c.shadow).ScrollRange(), c.range);
    }
    EXPECT_DOUBLE_EQ(at(100).DeviceRatioX(), 300.0 / 96);
}

TEST_F(PreviewGeometryTest, APrintersResolutionSetsTheRatio) {
    FakePrinter a4(A4At600Dpi());
    TPrnPrinter onA4(a4);
    const PreviewGeometry geometry(&onA4, kScreen, 100, 5);
    EXPECT_DOUBLE_EQ(geometry.DeviceRatioY(), 6.25);
    EXPECT_EQ(geometry.PageOnScreen(), QSize(794, 1123));
}

TEST_F(PreviewGeometryTest, TheViewGoesToItsZoomLocation) {
    const PreviewGeometry geometry = at(100);  // range 828 x 1068
    const QSize client(400, 300);
    EXPECT_EQ(geometry.ViewPosition(zlTopLeft, client), QPoint(0, 0));
    EXPECT_EQ(geometry.ViewPosition(zlTopCenter, client), QPoint(214, 0));
    EXPECT_EQ(geometry.ViewPosition(zlCenter, client), QPoint(214, 384));
    EXPECT_EQ(geometry.ViewPosition(zlCenter, QSize(2000, 2000)), QPoint(0, 0));
}

TEST_F(PreviewGeometryTest, ThePictureAndTheMarginsLieOnThePage) {
    printer.SetMarginLeft(0.5);
    printer.SetMarginTop(1.0);
    printer.SetMarginRight(0.75);
    printer.SetMarginBottom(0.5);
    const PreviewGeometry geometry = at(100);
    const QRect page = geometry.PageRect(QSize(1016, 1256));
    EXPECT_EQ(page, QRect(100, 100, 816, 1056));
    // The picture starts at the unprintable offset, a quarter inch in.
    EXPECT_EQ(geometry.PictureOrigin(page), QPointF(124, 124));
    EXPECT_DOUBLE_EQ(geometry.PictureScaleX(), 96.0 / 300);
    EXPECT_EQ(geometry.MarginFrame(page), QRect(QPoint(148, 196), QPoint(843, 1107)));

    printer.SetMeasureUnit(muMillimeters);  // the same margins in another unit
    EXPECT_EQ(at(100).MarginFrame(page), QRect(QPoint(148, 196), QPoint(843, 1107)));
    EXPECT_EQ(at(50).MarginFrame(page)->topLeft(), QPoint(124, 148));
}

TEST_F(PreviewGeometryTest, FittingZoomsLeaveRoomForAScrollBarAndTheShadow) {
    const PreviewGeometry geometry = at(100);
    EXPECT_EQ(geometry.ZoomToWidth(1000, 16), 119u);  // (1000 - 16 - 12) x 312.5 / 2550
    EXPECT_EQ(geometry.ZoomToHeight(1000, 16), 92u);  // (1000 - 16 - 12) x 312.5 / 3300
    // A wide window fits the page's height, a tall one its width.
    EXPECT_EQ(geometry.ZoomToPage(QSize(2000, 600), 16), 54u);
    EXPECT_EQ(geometry.ZoomToPage(QSize(600, 2000), 16), 70u);
}

TEST_F(PreviewGeometryTest, ATinyWindowNeverWrapsTheZoom) {
    const PreviewGeometry geometry = at(100);
    EXPECT_EQ(geometry.ZoomToWidth(10, 16), 1u);
    EXPECT_EQ(geometry.ZoomToHeight(0, 16), 1u);
    EXPECT_EQ(geometry.ZoomToPage(QSize(0, 0), 16), 1u);
    EXPECT_EQ(geometry.ZoomToWidth(1000000, 16), 1000u);
    EXPECT_EQ(ClampZoom(-5), 1u);
    EXPECT_EQ(ClampZoom(1001), 1000u);
    EXPECT_EQ(ClampZoom(250), 250u);
}

}  // namespace
}  // namespace tw
