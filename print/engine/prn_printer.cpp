// The printer's settings, length units and page geometry.
#include "print/engine/prn_printer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "print/engine/page_list.h"
#include "print/engine/print_errors.h"

namespace tw {
namespace {

// Paper size and unprintable offset, all in one length unit.
struct FallbackGeometry {
    double pageWidth;
    double pageHeight;
    double offset;
};

// The paper assumed when no printer can be asked, per unit (indexed by TMeasureUnit).
constexpr FallbackGeometry kFallback[] = {{8.5, 11.0, 0.25}, {210.0, 297.0, 6.0}, {21.0, 29.7, 0.6}};

// The resolution assumed when the printer gives none, or a resolution that is not positive.
constexpr int kFallbackDpi = 300;

// Nearest integer, halves to even, kept well inside the int range.
int roundToPixels(double value) {
    // INT_MAX / 4 leaves room for sums of several pixel values; NaN fails the first test and maps
    // to the lower limit.
    constexpr double kLimit = INT_MAX / 4;
    if (!(value > -kLimit)) return static_cast<int>(-kLimit);
    if (value > kLimit) return static_cast<int>(kLimit);
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

TPrnPrinter::TPrnPrinter(PrinterLink& printer) : printer_(printer) {
    // Portrait is requested before the metrics are read, so the first geometry is of upright
    // paper.
    printer_.SetOrientation(prtPortrait);
    metrics_ = printer_.Metrics();
    // The hook is installed before the font is set; fontChanged ignores these calls while
    // constructing_ is true.
    font_.OnChange = [this](TVettFontClass&) { fontChanged(); };
    font_.SetFontName("Arial");
    font_.SetFontSize(9);
    resetPages(false);
    // The margins start at the physical offsets, so the print area begins equal to the printable
    // area.
    SetMarginTop(GetPhysicalOffsetTop());
    SetMarginBottom(GetPhysicalOffsetBottom());
    SetMarginLeft(GetPhysicalOffsetLeft());
    SetMarginRight(GetPhysicalOffsetRight());
    SetLineSpacing(lineSpacing_);
    // Cleared last, which is when SetMeasureUnit and fontChanged begin to convert and apply.
    constructing_ = false;
}

TPrnPrinter::~TPrnPrinter() {
    // Taken out first: the observer lets go by clearing it.
    std::function<void()> gone;
    gone.swap(OnDestroy);
    if (gone) gone();
}

// ----- Units and geometry.

double TPrnPrinter::toInches(double length) const {
    return length * UnitFactor(measureUnit_, muInches);
}
double TPrnPrinter::fromInches(double inches) const {
    return inches * UnitFactor(muInches, measureUnit_);
}

int TPrnPrinter::PrinterDpiX() const {
    return metrics_ && metrics_->dpiX > 0 ? metrics_->dpiX : kFallbackDpi;
}
int TPrnPrinter::PrinterDpiY() const {
    return metrics_ && metrics_->dpiY > 0 ? metrics_->dpiY : kFallbackDpi;
}

PrinterMetrics TPrnPrinter::LayoutMetrics() const {
    if (metrics_ && metrics_->dpiX > 0 && metrics_->dpiY > 0) return *metrics_;
    // With no usable metrics the fallback paper is converted at 300 dpi: A4 in millimetres gives
    // 210 / 25.4 x 300 = 2480.3, rounded to 2480 pixels.
    return PrinterMetrics{PrinterDpiX(),
                          PrinterDpiY(),
                          UnitsToPixelsX(GetPageWidth()),
                          UnitsToPixelsY(GetPageHeight()),
                          UnitsToPixelsX(GetPhysicalOffsetLeft()),
                          UnitsToPixelsY(GetPhysicalOffsetTop())};
}

double TPrnPrinter::printerInches(int pixels, int dpi) const {
    // Printer pixels to the current unit: 2550 px at 300 dpi is 8.5 in, or 215.9 in millimetres.
    return fromInches(static_cast<double>(pixels) / dpi);
}

// The fallback paper is turned only when the printer took the orientation (one
// that writes a file); a printer that cannot be reached leaves it upright.
double TPrnPrinter::GetPageWidth() const {
    if (!metrics_) {
        const FallbackGeometry& paper = kFallback[measureUnit_];
        // Landscape swaps the fallback width and height.
        return orientation_ == prtLandscape ? paper.pageHeight : paper.pageWidth;
    }
    return printerInches(metrics_->paperWidth, PrinterDpiX());
}

double TPrnPrinter::GetPageHeight() const {
    if (!metrics_) {
        const FallbackGeometry& paper = kFallback[measureUnit_];
        return orientation_ == prtLandscape ? paper.pageWidth : paper.pageHeight;
    }
    return printerInches(metrics_->paperHeight, PrinterDpiY());
}

double TPrnPrinter::GetPhysicalOffsetLeft() const {
    if (!metrics_) return kFallback[measureUnit_].offset;
    return printerInches(metrics_->offsetX, PrinterDpiX());
}

double TPrnPrinter::GetPhysicalOffsetTop() const {
    if (!metrics_) return kFallback[measureUnit_].offset;
    return printerInches(metrics_->offsetY, PrinterDpiY());
}

double TPrnPrinter::GetPrintableWidth() const {
    return GetPageWidth() - GetPhysicalOffsetLeft() - GetPhysicalOffsetRight();
}

double TPrnPrinter::GetPrintableHeight() const {
    return GetPageHeight() - GetPhysicalOffsetTop() - GetPhysicalOffsetBottom();
}

int TPrnPrinter::UnitsToPixelsX(double length) const {
    return roundToPixels(toInches(length) * PrinterDpiX());
}
int TPrnPrinter::UnitsToPixelsY(double length) const {
    return roundToPixels(toInches(length) * PrinterDpiY());
}
double TPrnPrinter::PixelsToUnitsX(int pixels) const {
    return printerInches(pixels, PrinterDpiX());
}
double TPrnPrinter::PixelsToUnitsY(int pixels) const {
    return printerInches(pixels, PrinterDpiY());
}

int TPrnPrinter::GetLeftMarginPixels() const {
    // Margin pixels are measured from the printable edge, not the paper's: a 1 in margin with a
    // 0.25 in offset at 300 dpi is 225 px.
    return UnitsToPixelsX(marginLeft_ - GetPhysicalOffsetLeft());
}
int TPrnPrinter::GetRightMarginPixels() const {
    return UnitsToPixelsX(marginRight_ - GetPhysicalOffsetRight());
}
int TPrnPrinter::GetTopMarginPixels() const {
    return UnitsToPixelsY(marginTop_ - GetPhysicalOffsetTop());
}
int TPrnPrinter::GetBottomMarginPixels() const {
    return UnitsToPixelsY(marginBottom_ - GetPhysicalOffsetBottom());
}

int TPrnPrinter::GetPrintAreaWidth() const {
    // Each term is rounded on its own, so the width can differ by a pixel from rounding the
    // difference.
    return UnitsToPixelsX(GetPrintableWidth()) - GetLeftMarginPixels() - GetRightMarginPixels();
}

int TPrnPrinter::GetPrintAreaHeight() const {
    return UnitsToPixelsY(GetPrintableHeight()) - GetTopMarginPixels() - GetBottomMarginPixels();
}

int TPrnPrinter::GetColumnLeft() const {
    // Column 1 starts at the indent; the other starts past half the print area plus the column
    // gap.
    if (pageColumn_ == 1) return UnitsToPixelsX(Indent);
    return UnitsToPixelsX(PageColSpace) + GetPrintAreaWidth() / 2 + UnitsToPixelsX(Indent);
}

int TPrnPrinter::GetColumnRight() const {
    if (PageColumns == pcDouble && pageColumn_ == 1) {
        // In double columns the left one ends half the gap before the middle, so both halves keep
        // the gap between them.
        return GetPrintAreaWidth() / 2 - UnitsToPixelsX(PageColSpace) / 2;
    }
    return GetPrintAreaWidth();
}

// ----- Settings with behaviour.

void TPrnPrinter::notifyPagesChange() {
    if (OnPagesChange) OnPagesChange();
}

void TPrnPrinter::clampMargin(double& margin, double value, double low, double high, const char* side) {
    // Refused while printing; otherwise the value is clamped into low..high, e.g. a 0.1 in top
    // margin under a 0.25 in offset becomes 0.25.
    if (printing_) throw EPagePrinter(std::string("Unable to change ") + side + " margin while printing");
    if (value < low) {
        value = low;
    } else if (value > high) {
        value = high;
    }
    margin = value;
    notifyPagesChange();
}

void TPrnPrinter::SetMarginTop(double value) {
    clampMargin(marginTop_, value, GetPhysicalOffsetTop(), GetPageHeight() - GetPhysicalOffsetBottom(),
                "top");
}

void TPrnPrinter::SetMarginBottom(double value) {
    clampMargin(marginBottom_, value, GetPhysicalOffsetBottom(), GetPageHeight() - GetPhysicalOffsetTop(),
                "bottom");
}

void TPrnPrinter::SetMarginLeft(double value) {
    clampMargin(marginLeft_, value, GetPhysicalOffsetLeft(), GetPageWidth() - GetPhysicalOffsetRight(),
                "left");
}

void TPrnPrinter::SetMarginRight(double value) {
    clampMargin(marginRight_, value, GetPhysicalOffsetRight(), GetPageWidth() - GetPhysicalOffsetLeft(),
                "right");
}

void TPrnPrinter::SetMeasureUnit(TMeasureUnit unit) {
    if (unit == measureUnit_) return;
    // The margins cannot be converted while printing; refuse before anything changes.
    if (printing_ && !constructing_) throw EPagePrinter("Unable to change top margin while printing");
    const TMeasureUnit previous = measureUnit_;
    measureUnit_ = unit;
    // During construction only the unit is recorded; there are no margins to convert yet.
    if (constructing_) return;
    // Inches to millimetres gives 25.4, so a 1 in margin becomes 25.4 before it is clamped again.
    const double factor = UnitFactor(previous, unit);
    SetMarginTop(marginTop_ * factor);
    SetMarginBottom(marginBottom_ * factor);
    SetMarginLeft(marginLeft_ * factor);
    SetMarginRight(marginRight_ * factor);
    PageBorderOffset *= factor;
    DefaultColWidth *= factor;
    // Re-reads the metrics and re-clamps the margins, with the geometry now in the new unit.
    RefreshPrinterMetrics();
    SetTableFormat(NormalizeTableFormat(tableFormat_, true, previous));
}

void TPrnPrinter::SetOrientation(TPOrientation orientation) {
    if (printing_) throw EPagePrinter("Unable to change orientation while printing");
    // orientation_ and the metrics change only when the printer accepts; the pages are told of a
    // change either way.
    if (printer_.SetOrientation(orientation)) {
        orientation_ = orientation;
        metrics_ = printer_.Metrics();
    }
    notifyPagesChange();
}

std::string TPrnPrinter::GetTitle() const {
    return printer_.Title().value_or("<Unknown>");
}

void TPrnPrinter::SetTitle(const std::string& title) {
    printer_.SetTitle(title);
}

void TPrnPrinter::SetWordWrap(bool value) {
    if (value == wordWrap_) return;
    wordWrap_ = value;
    // Pushes the new setting into every column format.
    for (auto& format : columnFormats_)
        format->WordWrap = value;
}

void TPrnPrinter::SetLineSpacing(TLineSpacing spacing) {
    lineSpacing_ = spacing;
    // The larger of the two heights is the single-spaced line.
    const int base = std::max(canvas_->FontPixelHeight(), canvas_->TextHeight());
    switch (spacing) {
        case lsHalfSpace:
            // With a base of 38: half gives 19, one and a quarter 38 + 10 (9.5 rounds to even) =
            // 48, one and a half 57, double 76.
            lineHeight_ = base >> 1;
            break;
        case lsSingleSpace:
            lineHeight_ = base;
            break;
        case lsSingleAndAQuarter:
            lineHeight_ = base + static_cast<int>(std::nearbyint(base * 0.25));
            break;
        case lsSingleAndAHalf:
            lineHeight_ = base + (base >> 1);
            break;
        case lsDoubleSpace:
            lineHeight_ = 2 * base;
            break;
    }
}

void TPrnPrinter::SetPageNumber(int number) {
    const int count = GetPageCount();
    // Only 1..count is accepted; an empty list sets 0 without an error.
    if (number >= 1 && number <= count) {
        pageNumber_ = number;
        notifyPagesChange();
    } else if (count > 0) {
        throw EPagePrinter("PageNumber must be between 1 and " + std::to_string(count));
    } else {
        pageNumber_ = 0;
    }
}

int TPrnPrinter::GetPageCount() const {
    return pages_->Count();
}

void TPrnPrinter::BeginUpdate() {
    ++updateCount_;
}

void TPrnPrinter::EndUpdate() {
    // The count never goes below zero, and the pages are told of a change once the outermost
    // update ends.
    if (updateCount_ > 0) --updateCount_;
    if (updateCount_ == 0) notifyPagesChange();
}

// ----- Fonts and printer metrics.

void TPrnPrinter::readTextMetrics() {
    externalLeading_ = canvas_->ExternalLeading();
}

void TPrnPrinter::UpdateFontResolution() {
    // The canvas font follows the printer's vertical resolution, which is what sets character
    // heights in pixels.
    canvas_->SetPixelsPerInch(PrinterDpiY());
}

void TPrnPrinter::SetCanvasFont(const TVettFontClass& font) {
    canvas_->SetFont(canvasFontOf(font));
    // The external leading is re-read only while printing, but the line height is always
    // recomputed from the new font.
    if (printing_) readTextMetrics();
    SetLineSpacing(lineSpacing_);
}

void TPrnPrinter::fontChanged() {
    if (constructing_) return;
    SetCanvasFont(font_);
    // Column formats reset after the canvas font, so they take the new default.
    for (auto& format : columnFormats_)
        format->ResetFont();
}

void TPrnPrinter::RefreshPrinterMetrics() {
    metrics_ = printer_.Metrics();
    // Margins are re-clamped to the new paper only outside printing, since clampMargin throws
    // while printing.
    if (!printing_) {
        SetMarginTop(marginTop_);
        SetMarginBottom(marginBottom_);
        SetMarginLeft(marginLeft_);
        SetMarginRight(marginRight_);
    }
    readTextMetrics();
    // The font resolution is set before the line spacing, so the line height is measured at the
    // new resolution.
    UpdateFontResolution();
    SetLineSpacing(lineSpacing_);
}

}  // namespace tw
