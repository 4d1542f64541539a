#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/engine/column_format.h"
#include "print/engine/font_description.h"
#include "print/engine/page_canvas.h"
#include "print/engine/print_progress.h"
#include "print/engine/print_types.h"
#include "print/engine/printer_link.h"

class QIODevice;
class QPicture;

namespace tw {

class TPageList;

// The cells of a row or the tokens of a table format: every Separator ends a piece
// and the last piece is always there (an empty text gives one empty piece).
std::vector<std::string> SplitTokens(std::string_view text, char separator);

// A paged printer: builds a document as a list of recorded pages laid out for a
// printer's resolution and paper. Start a document with BeginDoc, write lines
// (Write, WriteLn) and table rows (WriteRow), draw on GetPageCanvas, and end it with
// EndDoc; the stored pages can then be read (GetPage), saved one by one as QPicture
// streams (SavePageToStream) and loaded back (LoadPageFromStream).
//
// Lengths are in MeasureUnit; positions on a page are device pixels of the printer,
// x from the left margin and y from the top margin. A call made at the wrong time
// (changing a margin while printing, ...) throws EPagePrinter and changes nothing.
class TPrnPrinter {
  public:
    using TNotifyEvent = std::function<void(TPrnPrinter&)>;
    using TBeforeNewPage = std::function<void(TPrnPrinter&, bool& change)>;

    explicit TPrnPrinter(PrinterLink& printer);
    virtual ~TPrnPrinter();
    TPrnPrinter(const TPrnPrinter&) = delete;
    TPrnPrinter& operator=(const TPrnPrinter&) = delete;

    // ----- Settings without side effects.
    TRightBracketStyle RightBracketAlign = pnNone;
    TPageColumns PageColumns = pcSingle;
    double PageColSpace = 0.1;
    bool AbortOnCancel = false;
    TCurAlignment Alignment = caLeftJustify;
    bool Collate = true;
    double DefaultColWidth = 0.0;
    TGridTableBorder GridTableBorder = gtNone;
    double Indent = 0.0;
    double PageBorderOffset = 0.0;
    TPageBorders PageBorders;
    std::string ProgressMessage;
    bool ShowCancel = true;
    bool ShowProgress = true;
    bool StopPageBreaks = false;
    bool TableGrid = false;
    unsigned TabSize = 8;  // kept for callers; no layout rule reads it
    char TokenSeparator = '|';
    bool ReversePages = false;

    TNotifyEvent OnNewLine;    // after every line advance and at the end of a page set-up
    TNotifyEvent OnNewPage;    // first step of a page set-up
    TNotifyEvent OnHeader;     // page set-up: write the page header
    TNotifyEvent OnFooter;     // page set-up: write the page footer
    TNotifyEvent OnBeforeDoc;  // first step of BeginDoc
    TBeforeNewPage OnBeforeNewPage;
    TNotifyEvent AfterHeader;  // last step of a page set-up
    // The one observer of the pages (the preview), told after they change, and told
    // again when this printer goes away, so that it lets go of it.
    std::function<void()> OnPagesChange;
    std::function<void()> OnDestroy;

    // ----- Settings with behaviour.
    TMeasureUnit MeasureUnit() const { return measureUnit_; }
    void SetMeasureUnit(TMeasureUnit unit);
    unsigned GetCopies() const { return copies_; }
    void SetCopies(unsigned copies) { copies_ = copies == 0 ? 1 : copies; }
    TVettFontClass& Font() { return font_; }
    const TVettFontClass& Font() const { return font_; }
    TLineSpacing LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(TLineSpacing spacing);
    double MarginTop() const { return marginTop_; }
    void SetMarginTop(double value);
    double MarginBottom() const { return marginBottom_; }
    void SetMarginBottom(double value);
    double MarginLeft() const { return marginLeft_; }
    void SetMarginLeft(double value);
    double MarginRight() const { return marginRight_; }
    void SetMarginRight(double value);
    TPOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPOrientation orientation);
    std::string GetTitle() const;
    void SetTitle(const std::string& title);
    const std::string& GetTableFormat() const { return tableFormat_; }
    void SetTableFormat(const std::string& format);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);

    // The printer the document is laid out for and printed on; its set-up windows
    // change it, and RefreshPrinterMetrics then lays the document out anew.
    PrinterLink& Printer() { return printer_; }

    // ----- Geometry.
    double GetPageWidth() const;
    double GetPageHeight() const;
    double GetPhysicalOffsetLeft() const;
    double GetPhysicalOffsetTop() const;
    double GetPhysicalOffsetRight() const { return GetPhysicalOffsetLeft(); }
    double GetPhysicalOffsetBottom() const { return GetPhysicalOffsetTop(); }
    double GetPrintableWidth() const;
    double GetPrintableHeight() const;
    int UnitsToPixelsX(double length) const;
    int UnitsToPixelsY(double length) const;
    double PixelsToUnitsX(int pixels) const;
    double PixelsToUnitsY(int pixels) const;
    int GetLeftMarginPixels() const;
    int GetRightMarginPixels() const;
    int GetTopMarginPixels() const;
    int GetBottomMarginPixels() const;
    int GetPrintAreaWidth() const;
    int GetPrintAreaHeight() const;
    int GetColumnLeft() const;
    int GetColumnRight() const;
    int PrinterDpiX() const;
    int PrinterDpiY() const;
    // The paper, offsets and resolution the pages are laid out in, in printer
    // pixels: the printer's, or the fallback paper when it gave none.
    PrinterMetrics LayoutMetrics() const;

    // ----- Document and page life cycle.
    void BeginDoc();
    virtual void EndDoc();
    void ClearContents();
    virtual int NewLine();
    virtual int NewPage();
    virtual void NewLines(int count);
    bool RoomForLines(int lines);
    bool IsPrinting() const { return printing_; }
    int GetPageNumber() const { return pageNumber_; }
    void SetPageNumber(int number);
    int GetLineNumber() const { return lineNumber_; }
    int GetPageCount() const;
    PageCanvas& GetPageCanvas() { return *canvas_; }
    // The position on the page, the page column (1 or 2) and the line height.
    int GetX() const { return x_; }
    int GetY() const { return y_; }
    int GetPageColumn() const { return pageColumn_; }
    int GetLineHeight() const { return lineHeight_; }

    // Stored page N (1-based) into Picture; false when there is no such page.
    bool GetPage(int number, QPicture& picture) const;
    // Page N as a QPicture stream, the form the report document file stores.
    bool SavePageToStream(int number, QIODevice& stream) const;
    // Loads page N of Count from a QPicture stream, N running from 1 to Count; a
    // Watermark is written across the page under its content. False when the stream
    // holds no page (the page is then left blank and loading goes on).
    bool LoadPageFromStream(QIODevice& stream, int number, const std::string& watermark, int count);
    void SetPageLoading(bool starting);

    void BeginUpdate();
    void EndUpdate();

    virtual void SetCanvasFont(const TVettFontClass& font);
    void UpdateFontResolution();
    void RefreshPrinterMetrics();

    // ----- Text flow.
    virtual void Write(const std::string& text);
    virtual void WriteLn(const std::string& text);
    void WriteWrapped(std::string text, bool continued);
    void SplitToWidth(std::string& piece, std::string& rest, int width);
    std::string TruncateToWidth(const std::string& text, int width);
    static std::string CutAtLastBlank(const std::string& text);
    static int CountBlanks(const std::string& text);
    void WriteJustified(int left, int right, std::string text);
    void NextTabStop();
    std::string ExpandTokens(const std::string& text) const;

    // ----- Printing the stored pages as one print job.
    unsigned GetFromPage() const { return fromPage_; }
    void SetFromPage(unsigned page);  // 0: from the first page
    unsigned GetToPage() const { return toPage_; }
    void SetToPage(unsigned page);  // 0: up to the last page
    // Sends the pages in range to the printer, Copies times, collated or not, last
    // page first with ReversePages. False when the user cancelled, true otherwise
    // (also when there is nothing to print). Throws EPagePrinter when no job can be
    // started; a job that fails on the way is dropped and the error passed on.
    bool Print();
    // Asks the job being printed to stop before its next sheet.
    void CancelPrinting() { cancelRequested_ = true; }
    // Where a job's progress is shown while ShowProgress is set; none: nowhere.
    PrintProgressView* ProgressView = nullptr;

    // ----- Tables.
    struct ColumnSpec {
        uint8_t alignment = 0;  // 0 left, 1 right, 2 centre, 3 justify
        double width = 0;       // in MeasureUnit; negative: the column takes no grid
    };
    // Reads a column token; an empty or width-less token gets DefaultColWidth
    // written into Token.
    ColumnSpec ParseColumnFormat(std::string& token) const;
    std::string NormalizeTableFormat(const std::string& format, bool convert, TMeasureUnit fromUnit) const;
    int CountSeparators(const std::string& text) const;
    void SetColumnCount(int count);
    TColumnFormat& GetColumnFormat(int number);
    int GetColumnCount() const { return static_cast<int>(columnFormats_.size()); }
    void ResetColumnFormats();
    void FreeColumnFormats();
    virtual std::string FitTableFormat(const std::string& format, bool widen, bool spread);
    virtual void BeginTable();
    virtual void EndTable();
    virtual void WriteRow(const std::string& text);
    int GetTableRow() const { return tableRow_; }

    // The box of the current table in device pixels from the page origin.
    struct TableBox {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    const TableBox& GetTableBox() const { return tableBox_; }

  protected:
    virtual void PrintHeader() {}
    virtual void PrintFooter() {}

    void DrawGridCell(int width, bool firstPass, bool lastPass);
    void DrawCellBorders(int width, bool firstPass, TCellBorders borders, bool lastPass);
    void DrawAccountingLines(int width, TAccountingBorderStyle lines);
    void DrawTableOutline();

    // Shows the progress of sheet PageNumber of the pages First to Last, or closes
    // the window for the message "<FINISH>".
    void UpdateProgress(const std::string& message, int pageNumber, int firstPage, int lastPage);

    // For a writer that lays text out as pages without drawing them (a report's
    // file exports): it moves the position and counts lines and pages itself.
    void SetX(int x) { x_ = x; }
    void SetY(int y) { y_ = y; }
    void SetLineNumber(int line) { lineNumber_ = line; }
    void AdvancePageNumber() { ++pageNumber_; }

  private:
    // Geometry helpers.
    double toInches(double length) const;
    double fromInches(double inches) const;
    double printerInches(int pixels, int dpi) const;
    void clampMargin(double& margin, double value, double low, double high, const char* side);
    void notifyPagesChange();

    // Page helpers.
    CanvasFont canvasFontOf(const TVettFontClass& font) const;
    void createPageCanvas();
    void openPage();
    void resetPages(bool startPage);
    void openDocument();
    void startPage();
    void drawPageBorders();
    void columnBreak();
    bool columnIsEmpty() const;
    void fontChanged();
    void readTextMetrics();

    // Print job helpers.
    void printOnePage(int pageNumber, int firstPage, int lastPage, bool lastSheet);

    // Table helpers.
    struct RowColumn;
    struct CellRules;
    struct CellStyle;
    std::vector<RowColumn> rowColumns() const;
    int rowStart(int width) const;
    void fitLineHeightToRow();
    bool writeRowLine(const std::vector<RowColumn>& columns, std::vector<std::string>& cells, int start,
                      bool firstPass, CellRules& rules);
    bool writeCell(const RowColumn& column, size_t index, std::string& pending, bool firstPass,
                   CellRules& rules);
    CellStyle cellStyle(const RowColumn& column, size_t index, CellRules& rules) const;
    bool takeCellLine(std::string& line, std::string& pending, int width, bool wrap);
    int cellTextOffset(const RowColumn& column, const std::string& line, TRightBracketStyle bracket,
                       bool bordered) const;
    void drawCellText(const RowColumn& column, const std::string& line, TRightBracketStyle bracket,
                      bool bordered);
    void drawCellRules(const RowColumn& column, bool firstPass, const CellRules& rules);
    void closeRow(const std::vector<RowColumn>& columns, int start, TCellBorders borders);
    void growColumnFormats(int count);
    std::string widthText(double width) const;
    int lineRaise() const;
    int cellTop() const;
    void setRulePen(bool vertical);

    PrinterLink& printer_;
    std::optional<PrinterMetrics> metrics_;

    TMeasureUnit measureUnit_ = muInches;
    unsigned copies_ = 1;
    TVettFontClass font_;
    TLineSpacing lineSpacing_ = lsSingleSpace;
    double marginTop_ = 0;
    double marginBottom_ = 0;
    double marginLeft_ = 0;
    double marginRight_ = 0;
    TPOrientation orientation_ = prtPortrait;
    std::string tableFormat_;
    bool wordWrap_ = true;

    std::unique_ptr<TPageList> pages_;
    std::unique_ptr<PageCanvas> canvas_;
    bool blankPage_ = true;
    int pageNumber_ = 0;
    int lineNumber_ = 0;
    int x_ = 0;
    int y_ = 0;
    int columnTop_ = 0;  // y where the current page column's text begins
    int pageColumn_ = 1;
    int lineHeight_ = 0;
    int externalLeading_ = 0;
    bool printing_ = false;
    int updateCount_ = 0;
    bool constructing_ = true;

    unsigned fromPage_ = 0;
    unsigned toPage_ = 0;
    bool cancelRequested_ = false;
    bool progressShown_ = false;

    std::vector<std::unique_ptr<TColumnFormat>> columnFormats_;
    int tableRow_ = 0;
    TableBox tableBox_;
};

}  // namespace tw
