#pragma once

#include <xlsxwriter.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lib/format_settings.h"
#include "print/report/core/export_files.h"
#include "print/report/core/report_export.h"

namespace tw {

// How the sheet prints: orientation and margins in inches.
struct ExcelPageSetup {
    bool landscape = false;
    double marginLeft = 0;
    double marginTop = 0;
    double marginRight = 0;
    double marginBottom = 0;
};

// The Excel output: an .xlsx workbook of one sheet, "Sheet1", that prints as the
// report's pages do (orientation, margins, a page break before every page after
// the first). Table rows become rows of cells with the columns' widths, fonts,
// fills, borders and alignment; a number is stored as a number whose format
// shows it as printed. Each export is a workbook of its own.
class ExcelExport : public ReportExport {
  public:
    // The workbook becomes FileName when committed. Numbers are read with the
    // separators of Numbers. Throws EActionFailed when no workbook can be made.
    ExcelExport(std::string fileName, const ExcelPageSetup& setup, const ExportFont& font,
                const FormatSettings& numbers = DefaultFormatSettings());
    ~ExcelExport() override;
    ExcelExport(const ExcelExport&) = delete;
    ExcelExport& operator=(const ExcelExport&) = delete;

    bool RepeatsHeader() const override { return true; }
    bool SetsUpPages() const override { return true; }
    void WriteLine(const std::string& text, int blanks) override;
    void BlankLine() override;
    void WriteRow(const ExportRow& row) override;
    void FontChanged(const CanvasFont& from, const ExportFont& to) override;
    void MergeHeaderBlocks() override;
    void NewPage(int pageNumber) override;
    std::string Commit() override;

  private:
    // Everything a cell's look is made of; equal looks share one workbook format.
    struct CellFormat {
        ExportFont font;
        bool filled = false;
        TColor fill = 0;
        uint8_t top = LXW_BORDER_NONE;
        uint8_t bottom = LXW_BORDER_NONE;
        uint8_t left = LXW_BORDER_NONE;
        uint8_t right = LXW_BORDER_NONE;
        uint8_t align = LXW_ALIGN_NONE;
        std::string numberFormat;

        bool operator<(const CellFormat& other) const;
    };
    struct ColumnWidth {
        double characters = 0;
        bool hidden = false;
    };

    lxw_format* workbookFormat(const CellFormat& format);
    // SizeExcelColumn: a column's width, from the report's width in inches.
    void SizeExcelColumn(int column, double widthInches);
    // Writes Text at Column of the current row, converted to a number or a truth
    // value when it reads as one; a merged block starting there is merged first.
    void writeCell(int column, const std::string& text, CellFormat format);
    // The last column of the merged block that starts at Column on the current
    // row; Column itself when none does.
    int blockEnd(int column) const;
    void nextRow();
    void check(lxw_error error);

    std::string fileName_;
    PrivateTempFile workbookFile_{"rptxls", ".xlsx"};
    FormatSettings numbers_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_row_t row_ = 0;
    CellFormat lineFormat_;  // ExcelCellFormat: the report's current font, for text lines
    std::map<CellFormat, lxw_format*> formats_;
    std::map<int, ColumnWidth> columns_;       // the columns sized so far (SizedColumns)
    std::vector<std::pair<int, int>> blocks_;  // merged blocks of the current row, first and last column
    std::set<int> blocksWritten_;              // the blocks of the current row merged already
    std::vector<lxw_row_t> breaks_;
    std::optional<std::string> error_;  // the first thing that could not be written
};

}  // namespace tw
