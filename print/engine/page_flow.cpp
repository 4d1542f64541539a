// The life cycle of a document and its pages, the advance from line to line, page
// column and page, and the exchange of pages as QPicture streams.
#include <QBuffer>
#include <QPicture>
#include <utility>

#include "print/engine/page_list.h"
#include "print/engine/print_errors.h"
#include "print/engine/prn_printer.h"

namespace tw {

// The style set is rebuilt from the four Booleans, and pixels per inch come from the printer's
// vertical resolution.
CanvasFont TPrnPrinter::canvasFontOf(const TVettFontClass& font) const {
    TFontStyles style;
    if (font.FontBold()) style += fsBold;
    if (font.FontItalic()) style += fsItalic;
    if (font.FontUnderline()) style += fsUnderline;
    if (font.FontStrikeOut()) style += fsStrikeOut;
    return {font.FontName(), font.FontSize(), style, font.FontColor(), PrinterDpiY()};
}

// Stores the page being built unless it is blank, and puts a blank canvas of the
// current paper in its place (there is always a canvas to measure and draw with).
void TPrnPrinter::createPageCanvas() {
    // The canvas covers the page less its physical right and bottom offsets, in printer pixels.
    auto canvas = std::make_unique<PageCanvas>(UnitsToPixelsX(GetPageWidth() - GetPhysicalOffsetRight()),
                                               UnitsToPixelsY(GetPageHeight() - GetPhysicalOffsetBottom()),
                                               PrinterDpiX(), PrinterDpiY());
    // With a clear brush, FillRect draws nothing until a writer sets another brush.
    canvas->SetBrush({clWhite, bsClear});
    canvas->SetFont(canvasFontOf(font_));
    // The old canvas is taken out as the new one goes in. On the first call there is none.
    const std::unique_ptr<PageCanvas> finished = std::exchange(canvas_, std::move(canvas));
    // The decision to store is taken before blankPage_ is set again. Only a page opened through
    // openPage is kept.
    const bool store = finished && !blankPage_;
    blankPage_ = true;
    if (store) pages_->Add(finished->Finish());
}

void TPrnPrinter::openPage() {
    createPageCanvas();
    // Marks the new canvas as a real page, so the next createPageCanvas stores it even if nothing
    // is drawn on it.
    blankPage_ = false;
}

void TPrnPrinter::resetPages(bool startPage) {
    blankPage_ = true;  // the page being built goes with the old store
    pages_ = std::make_unique<TPageList>();
    pageNumber_ = 0;
    if (startPage) {
        openPage();
    } else {
        createPageCanvas();
    }
}

void TPrnPrinter::startPage() {
    x_ = 0;
    y_ = 0;
    lineNumber_ = 0;
    const std::string savedFormat = tableFormat_;
    const bool savedGrid = TableGrid;
    TableGrid = false;
    TVettFontClass savedFont;
    // savedFont has no OnChange, so copying into it reports nothing.
    savedFont.Assign(font_);
    // Header and footer handlers may change the table and font settings for their
    // own lines; the caller's are back before the page's text begins.
    const auto restore = [&] {
        SetTableFormat(savedFormat);
        TableGrid = savedGrid;
        font_.Assign(savedFont);
    };
    try {
        if (OnNewPage) OnNewPage(*this);
        if (OnHeader) OnHeader(*this);
        PrintHeader();
        if (OnFooter) {
            const int keptY = y_;
            // The footer handler writes from just past the bottom margin. With an area height of
            // 3000, a margin of 150 pixels and a line height of 50, that is 2900.
            y_ = GetPrintAreaHeight() - UnitsToPixelsY(marginBottom_) + lineHeight_;
            OnFooter(*this);
            // The header's position is restored so the page text continues below it.
            y_ = keptY;
        }
        PrintFooter();
    } catch (...) {
        // Settings are restored even when a handler throws, and the exception then goes on to the
        // caller.
        restore();
        throw;
    }
    restore();
    // After a page break from NewLine, OnNewLine runs here and again in NewLine.
    if (OnNewLine) OnNewLine(*this);
    drawPageBorders();
    if (AfterHeader) AfterHeader(*this);
    // columnTop_ marks where the page's text begins, below the header; columnIsEmpty compares
    // against it.
    columnTop_ = y_;
}

void TPrnPrinter::drawPageBorders() {
    const int left = GetLeftMarginPixels();
    const int top = GetTopMarginPixels();
    const int width = GetPrintAreaWidth();
    const int height = GetPrintAreaHeight();
    CanvasPen& pen = canvas_->Pen();
    // Two pixels per whole 300 dpi: 600 dpi gives 4. Below 300 dpi the width is 0, which Qt draws
    // as a cosmetic one-pixel pen.
    pen.width = (PrinterDpiY() / 300) * 2;
    // The borders sit PageBorderOffset outside the print area on every side.
    int d = UnitsToPixelsY(PageBorderOffset);
    if (PageBorders.Contains(pbTop)) canvas_->Line(left - d, top - d, left + width + d, top - d);
    if (PageBorders.Contains(pbBottom)) {
        canvas_->Line(left - d, top + height + d, left + width + d, top + height + d);
    }
    pen.width = (PrinterDpiX() / 300) * 2;
    d = UnitsToPixelsX(PageBorderOffset);
    if (PageBorders.Contains(pbLeft)) canvas_->Line(left - d, top - d, left - d, top + height + d);
    if (PageBorders.Contains(pbRight)) {
        canvas_->Line(left + width + d, top - d, left + width + d, top + height + d);
    }
    if (PageBorders.Contains(pbCenter)) {
        canvas_->Line(left + width / 2 + d, top - d, left + width / 2 + d, top + height + d);
    }
}

void TPrnPrinter::columnBreak() {
    // The second column starts at the top of the area with no header, so its top is 0.
    if (PageColumns == pcDouble && pageColumn_ == 1) {
        pageColumn_ = 2;
        x_ = GetColumnLeft();
        y_ = 0;
        lineNumber_ = 0;
        columnTop_ = 0;
    } else {
        NewPage();
    }
}

bool TPrnPrinter::columnIsEmpty() const {
    // A column is empty while no line has advanced past its top and nothing has moved right of its
    // left edge.
    return y_ == columnTop_ && x_ <= GetColumnLeft();
}

int TPrnPrinter::NewLine() {
    // Font and line metrics are refreshed on each line, so a font change takes effect on the next
    // line's height.
    UpdateFontResolution();
    if (printing_) readTextMetrics();
    SetLineSpacing(lineSpacing_);
    x_ = GetColumnLeft();
    y_ += lineHeight_;
    // The break comes when the next line would not fit completely. With an area of 1000, a line
    // height of 50 and y at 950, 1000 is not below 1000, so the column breaks. StopPageBreaks lets
    // writing run past the bottom.
    if (StopPageBreaks || y_ + lineHeight_ < GetPrintAreaHeight()) {
        ++lineNumber_;
    } else {
        columnBreak();
    }
    if (OnNewLine) OnNewLine(*this);
    return lineNumber_;
}

int TPrnPrinter::NewPage() {
    if (OnBeforeNewPage) {
        // The handler can veto the break by clearing change; the page number is then returned
        // unchanged.
        bool change = true;
        OnBeforeNewPage(*this, change);
        if (!change) return pageNumber_;
    }
    pageColumn_ = 1;
    // openPage stores the previous page before the number advances, and startPage then writes the
    // header on the new canvas.
    openPage();
    ++pageNumber_;
    startPage();
    return pageNumber_;
}

void TPrnPrinter::NewLines(int count) {
    for (int i = 0; i < count; ++i)
        NewLine();
}

bool TPrnPrinter::RoomForLines(int lines) {
    // Room means lines + 1 line heights below y. For 3 lines of 50 at y 700 in an area of 1000, 4
    // * 50 + 700 = 900 fits. The product is widened against overflow.
    if (StopPageBreaks || (static_cast<long long>(lines) + 1) * lineHeight_ + y_ < GetPrintAreaHeight()) {
        return true;
    }
    // An empty page column gains nothing from a break: the block would not fit the
    // next one either, and this one would be left blank.
    if (!columnIsEmpty()) columnBreak();
    return false;
}

// A document, written or loaded, starts on a fresh first page.
void TPrnPrinter::openDocument() {
    RefreshPrinterMetrics();
    printing_ = true;
    // resetPages leaves the page number at 0, so it is set to 1 afterwards.
    resetPages(true);
    UpdateFontResolution();
    pageNumber_ = 1;
    pageColumn_ = 1;
}

void TPrnPrinter::BeginDoc() {
    if (OnBeforeDoc) OnBeforeDoc(*this);
    openDocument();
    startPage();
}

void TPrnPrinter::EndDoc() {
    printing_ = false;
    // The last page, opened and so not blank, is stored, and a blank canvas takes its place.
    createPageCanvas();
    SetPageNumber(1);
    notifyPagesChange();
    FreeColumnFormats();
}

void TPrnPrinter::ClearContents() {
    if (printing_) throw EPagePrinter("Can't clear contents while printing");
    resetPages(false);
    notifyPagesChange();
}

bool TPrnPrinter::GetPage(int number, QPicture& picture) const {
    // Page numbers are 1-based. Empty bytes are taken as no page.
    QByteArray bytes = pages_->GetPage(number - 1);
    if (bytes.isEmpty()) return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return picture.load(&buffer);
}

bool TPrnPrinter::SavePageToStream(int number, QIODevice& stream) const {
    const QByteArray bytes = pages_->GetPage(number - 1);
    // The page counts as saved only if every byte was written.
    return !bytes.isEmpty() && stream.write(bytes) == bytes.size();
}

void TPrnPrinter::SetPageLoading(bool starting) {
    if (starting) {
        openDocument();
    } else {
        printing_ = false;
        createPageCanvas();
        SetPageNumber(1);
    }
}

bool TPrnPrinter::LoadPageFromStream(QIODevice& stream, int number, const std::string& watermark, int count) {
    // Loading the first page opens a new document, replacing the stored pages.
    if (number == 1) SetPageLoading(true);
    QPicture page;
    const bool loaded = page.load(&stream);
    if (!watermark.empty()) {
        canvas_->SetFontColor(clSilver);
        int size = 30;
        canvas_->SetFontSize(size);
        // The watermark shrinks from 30 in steps of 2 while it is wider than the page. The check
        // stops once the size drops below 8, so the smallest is 6.
        while (canvas_->TextWidth(watermark) > canvas_->Width() && size >= 8) {
            size -= 2;
            canvas_->SetFontSize(size);
        }
        // Centred horizontally, with the watermark's top at the middle of the page.
        canvas_->TextOut(canvas_->Width() / 2 - canvas_->TextWidth(watermark) / 2, canvas_->Height() / 2,
                         watermark);
    }
    // With a watermark, the canvas is already painting, so the page is replayed over the
    // watermark. Without one, Adopt keeps the page exactly as loaded.
    if (loaded) {
        if (watermark.empty()) {
            canvas_->Adopt(page);
        } else {
            canvas_->Draw(0, 0, page);
        }
    }
    // The last page ends loading and stores itself; any other opens the next page, which stores
    // the one just loaded.
    if (number == count) {
        SetPageLoading(false);
    } else {
        pageColumn_ = 1;
        openPage();
        ++pageNumber_;
    }
    return loaded;
}

}  // namespace tw
