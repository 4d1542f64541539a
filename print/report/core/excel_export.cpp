/*
 * Builds a one-sheet .xlsx workbook with libxlsxwriter in a private temporary file, and on Commit
 * hands its bytes to CommitExportFile under the target name. Each text line or table row becomes
 * one sheet row at row_, and nextRow is the only place row_ moves. A cell's look is gathered into
 * a CellFormat, and formats_ keeps one workbook format for each distinct look. MergeHeaderBlocks
 * sets merged blocks that last for the next row only. Column widths and page breaks are collected
 * while writing and applied in Commit just before the workbook is closed. Write errors are
 * recorded by check and only thrown from Commit.
 */
#include "print/report/core/excel_export.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <tuple>

#include "lib/action_errors.h"
#include "lib/file_text.h"
#include "lib/strings.h"
#include "print/report/core/excel_numbers.h"
#include "print/report/core/export_files.h"

namespace tw {
namespace {

// The report's header spans two blocks of columns: A to D and E to I.
constexpr int kHeaderBlockEnd = 3;
constexpr int kHeaderSecondBlockEnd = 8;

// A column width in inches in the sheet's 256ths of a character.
constexpr double kColumnUnitsPerInch = 3410;

const char* const kSheetName = "Sheet1";

// Packs the four style flags into bits, with bold highest: bold with underline gives 0b1010, which
// is 10, and no style gives 0.
uint32_t styleCode(TFontStyles style) {
    uint32_t code = 0;
    for (const TFontStyle member : {fsBold, fsItalic, fsUnderline, fsStrikeOut}) {
        code = code << 1 | (style.Contains(member) ? 1u : 0u);
    }
    return code;
}

// A stored colour (blue, green, red from the high byte down) as the sheet's RGB;
// nothing for a system colour or black ink, which the sheet draws by default.
std::optional<lxw_color_t> sheetColor(TColor color) {
    if ((color & 0x80000000u) != 0 || color == 0) return std::nullopt;
    // Swaps the low and high bytes and keeps green in the middle: a stored 0x00FF0000 (pure blue)
    // becomes the sheet's 0x0000FF.
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// Report codes 1, 2 and 3 map to right, centre and justify; 0 and any other value fall back to
// left.
uint8_t sheetAlignment(uint8_t alignment) {
    switch (alignment) {
        case 1:
            return LXW_ALIGN_RIGHT;
        case 2:
            return LXW_ALIGN_CENTER;
        case 3:
            return LXW_ALIGN_JUSTIFY;
        default:
            return LXW_ALIGN_LEFT;
    }
}

std::string errorText(lxw_error error) {
    // libxlsxwriter reports a row past the sheet's limit as an index out of range, so the message
    // names the report's cause instead.
    if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE) return "the report has more rows than a sheet holds";
    return lxw_strerror(error);
}

}  // namespace

// This is the strict order for the formats_ map. The style flags are compared through their packed
// code first, then the other fields in tuple order. Two formats where neither is less share one
// workbook format.
bool ExcelExport::CellFormat::operator<(const CellFormat& other) const {
    const auto key = [](const CellFormat& f) {
        return std::tie(f.font.name, f.font.size, f.font.color, f.filled, f.fill, f.top, f.bottom, f.left,
                        f.right, f.align, f.numberFormat);
    };
    const uint32_t style = styleCode(font.style);
    const uint32_t otherStyle = styleCode(other.font.style);
    if (style != otherStyle) return style < otherStyle;
    return key(*this) < key(other);
}

ExcelExport::ExcelExport(std::string fileName, const ExcelPageSetup& setup, const ExportFont& font,
                         const FormatSettings& numbers)
    : fileName_(std::move(fileName)), numbers_(numbers) {
    // The workbook is made in a private file of its own; once complete, its bytes
    // take the target's place in one step, as every export's do.
    workbook_ = workbook_new(workbookFile_.Name().c_str());
    sheet_ = workbook_ ? workbook_add_worksheet(workbook_, kSheetName) : nullptr;
    if (!sheet_) {
        // A constructor that throws runs no destructor, so a workbook made without a sheet is
        // freed here.
        if (workbook_) lxw_workbook_free(workbook_);
        throw EActionFailed("Cannot make the workbook " + fileName_ + ".");
    }
    worksheet_set_print_scale(sheet_, 100);
    if (setup.landscape) worksheet_set_landscape(sheet_);
    worksheet_set_margins(sheet_, setup.marginLeft, setup.marginRight, setup.marginTop, setup.marginBottom);
    // Only the font is set; text lines get no fill, no borders and LXW_ALIGN_NONE.
    lineFormat_.font = font;
}

ExcelExport::~ExcelExport() {
    // Commit sets workbook_ to null after closing, so this frees only a workbook that was never
    // committed.
    if (workbook_) lxw_workbook_free(workbook_);
}

void ExcelExport::check(lxw_error error) {
    // Only the first failure is kept, and writing goes on after it; Commit throws it before
    // closing.
    if (error != LXW_NO_ERROR && !error_) error_ = errorText(error);
}

lxw_format* ExcelExport::workbookFormat(const CellFormat& format) {
    const auto found = formats_.find(format);
    // The cache returns an existing format for an equal look, so the workbook never holds
    // duplicate formats.
    if (found != formats_.end()) return found->second;
    lxw_format* made = workbook_add_format(workbook_);
    format_set_font_name(made, format.font.name.c_str());
    format_set_font_size(made, format.font.size);
    if (const auto color = sheetColor(format.font.color)) format_set_font_color(made, *color);
    if (format.font.style.Contains(fsBold)) format_set_bold(made);
    if (format.font.style.Contains(fsItalic)) format_set_italic(made);
    if (format.font.style.Contains(fsUnderline)) format_set_underline(made, LXW_UNDERLINE_SINGLE);
    if (format.font.style.Contains(fsStrikeOut)) format_set_font_strikeout(made);
    if (format.filled) {
        format_set_pattern(made, LXW_PATTERN_SOLID);
        // A fill in a system colour or black gets explicit black here, because sheetColor returns
        // nothing for both.
        format_set_bg_color(made, sheetColor(format.fill).value_or(LXW_COLOR_BLACK));
    }
    format_set_top(made, format.top);
    format_set_bottom(made, format.bottom);
    format_set_left(made, format.left);
    format_set_right(made, format.right);
    // With LXW_ALIGN_NONE no alignment is set, so the sheet's default applies.
    if (format.align != LXW_ALIGN_NONE) format_set_align(made, format.align);
    if (!format.numberFormat.empty()) format_set_num_format(made, format.numberFormat.c_str());
    formats_.emplace(format, made);
    return made;
}

void ExcelExport::SizeExcelColumn(int column, double widthInches) {
    // For example, 1.5 inches is 5115 units, stored below as 5115 / 256 ≈ 19.98 characters. A
    // width under about 0.00015 inch rounds to 0 and hides the column.
    const long units = std::lround(widthInches * kColumnUnitsPerInch);
    const auto sized = columns_.find(column);
    // A column of no width is hidden, unless the report gave it a width before.
    if (units == 0 && sized != columns_.end()) return;
    // A later non-zero width replaces a hidden entry and shows the column again.
    columns_[column] = {static_cast<double>(units) / 256.0, units == 0};
}

int ExcelExport::blockEnd(int column) const {
    // With the header blocks set, blockEnd(0) is 3, blockEnd(4) is 8 and blockEnd(2) is 2.
    for (const auto& [first, last] : blocks_) {
        if (first == column) return last;
    }
    return column;
}

void ExcelExport::writeCell(int column, const std::string& text, CellFormat format) {
    const std::optional<ExcelNumber> number = ExcelNumberOf(text, numbers_);
    if (number) format.numberFormat = number->format;
    lxw_format* look = workbookFormat(format);
    const int last = blockEnd(column);
    // The insert succeeds only the first time, so each block is merged once per row. The merge
    // writes an empty first cell, which the write below then replaces with the value.
    if (last != column && blocksWritten_.insert(column).second) {
        check(worksheet_merge_range(sheet_, row_, static_cast<lxw_col_t>(column), row_,
                                    static_cast<lxw_col_t>(last), "", look));
    }
    const auto col = static_cast<lxw_col_t>(column);
    if (number) {
        check(worksheet_write_number(sheet_, row_, col, number->value, look));
    } else if (SameText(text, "TRUE") || SameText(text, "FALSE")) {
        check(worksheet_write_boolean(sheet_, row_, col, SameText(text, "TRUE"), look));
    } else if (text.empty()) {
        // An empty text still gets a blank cell with the format, so its borders and fill show.
        check(worksheet_write_blank(sheet_, row_, col, look));
    } else {
        check(worksheet_write_string(sheet_, row_, col, text.c_str(), look));
    }
}

void ExcelExport::nextRow() {
    // A block no cell reached is still merged, so the header keeps its shape.
    for (const auto& [first, last] : blocks_) {
        // Blocks no cell reached are merged without a format before the row advances. The blocks
        // are then cleared, so they never carry over to a later row.
        if (!blocksWritten_.contains(first)) {
            check(worksheet_merge_range(sheet_, row_, static_cast<lxw_col_t>(first), row_,
                                        static_cast<lxw_col_t>(last), "", nullptr));
        }
    }
    blocks_.clear();
    blocksWritten_.clear();
    ++row_;
}

void ExcelExport::WriteLine(const std::string& text, int /*blanks*/) {
    // The blanks count is not used; the whole line goes into column A in the current text font.
    writeCell(0, text, lineFormat_);
    nextRow();
}

void ExcelExport::BlankLine() {
    nextRow();
}

void ExcelExport::WriteRow(const ExportRow& row) {
    // The header's rows span merged blocks and leave the widths to the table's
    // rows, also when a later page's header follows them.
    if (blocks_.empty()) {
        // Widths come only from rows without merged blocks, where the cell index and the sheet
        // column are the same.
        for (size_t i = 0; i < row.cells.size(); ++i)
            SizeExcelColumn(static_cast<int>(i), row.cells[i].widthInches);
    }
    int column = 0;
    for (const ExportCell& cell : row.cells) {
        CellFormat format;
        format.font = cell.font;
        // A fill needs both a formatted cell and a solid brush; otherwise the brush colour is
        // stored but not used.
        format.filled = cell.formatted && cell.brush.style == bsSolid;
        format.fill = cell.brush.color;
        const auto rule = [](bool thin, bool twice) {
            // A double rule wins over a thin one when both are asked for.
            return twice ? LXW_BORDER_DOUBLE : thin ? LXW_BORDER_THIN : LXW_BORDER_NONE;
        };
        format.top = rule(cell.borders.Contains(cbTop) || cell.accounting.Contains(tbSingleTop),
                          cell.accounting.Contains(tbDoubleTop));
        format.bottom = rule(cell.borders.Contains(cbBottom) || cell.accounting.Contains(tbSingleBottom),
                             cell.accounting.Contains(tbDoubleBottom));
        format.left = rule(cell.borders.Contains(cbLeft), false);
        format.right = rule(cell.borders.Contains(cbRight), false);
        format.align = sheetAlignment(cell.alignment);
        writeCell(column, cell.text, format);
        // The next cell starts after the block, so on a header row the second cell lands in column
        // 4 (E).
        column = blockEnd(column) + 1;
    }
    nextRow();
}

void ExcelExport::FontChanged(const CanvasFont& /*from*/, const ExportFont& to) {
    // This changes only text lines written afterwards; table cells carry their own fonts.
    lineFormat_.font = to;
}

void ExcelExport::MergeHeaderBlocks() {
    // These hold until the next row is finished: columns 0–3 (A–D) and 4–8 (E–I).
    blocks_ = {{0, kHeaderBlockEnd}, {kHeaderBlockEnd + 1, kHeaderSecondBlockEnd}};
    blocksWritten_.clear();
}

void ExcelExport::NewPage(int /*pageNumber*/) {
    // A sheet holds at most LXW_BREAKS_MAX breaks; later pages flow on.
    if (row_ > 0 && (breaks_.empty() || breaks_.back() != row_) && breaks_.size() < LXW_BREAKS_MAX) {
        breaks_.push_back(row_);
    }
}

std::string ExcelExport::Commit() {
    for (const auto& [column, width] : columns_) {
        lxw_row_col_options options{};
        options.hidden = width.hidden ? 1 : 0;
        const auto col = static_cast<lxw_col_t>(column);
        check(worksheet_set_column_opt(sheet_, col, col, width.characters, nullptr, &options));
    }
    if (!breaks_.empty()) {
        std::vector<lxw_row_t> breaks = breaks_;
        // libxlsxwriter reads the break list up to a terminating 0, so a copy gets one appended.
        breaks.push_back(0);
        check(worksheet_set_h_pagebreaks(sheet_, breaks.data()));
    }
    // Throwing here leaves workbook_ set, so the destructor frees it unwritten.
    if (error_) throw EActionFailed("Cannot write the workbook " + fileName_ + ": " + *error_ + ".");
    const lxw_error closed = workbook_close(workbook_);
    // workbook_close also frees the workbook, so the pointer is cleared to keep the destructor
    // from freeing it again.
    workbook_ = nullptr;
    const std::optional<std::string> bytes =
        closed == LXW_NO_ERROR ? ReadFileText(workbookFile_.Name()) : std::nullopt;
    if (!bytes) {
        // If close succeeded, the failure came from reading the file back, and errno's text is
        // given; otherwise libxlsxwriter's own reason is used.
        const std::string reason = closed == LXW_NO_ERROR ? std::strerror(errno) : lxw_strerror(closed);
        throw EActionFailed("Cannot write the workbook " + fileName_ + " (" + reason + ").");
    }
    CommitExportFile(fileName_, *bytes);
    return fileName_;
}

}  // namespace tw
