// The report's standard page header and its rows with their own format and style.
#include "lib/date_text.h"
#include "lib/registered_organization.h"
#include "lib/system.h"
#include "print/engine/prn_style.h"
#include "print/report/core/prn_report.h"
#include "print/report/core/report_export.h"

namespace tw {
namespace {

// The header's two columns: the company and the title at the left, the date and
// page and the requester at the right, across the page column.
constexpr const char* kHeaderFormat = "<-60%|>-40%";
constexpr const char* kHeaderDate = "ddd mmm d yyyy hh:nn";

}  // namespace

void TPrnReport::PrintHeader() {
    // NoHeaders suppresses the whole header, including a caller's OnCustomerHeader.
    if (!NoHeaders) PrintReportHeader();
}

void TPrnReport::PrintReportHeader() {
    // The style helper is made on first use and kept. PushState and PopState bracket the header so
    // that what it changes is undone, on the exception path too.
    if (!style_) style_ = std::make_unique<TPrnStyle>(*this);
    style_->PushState();
    try {
        Font().Assign(HeaderFont);
        // OnGetHeaderFont runs after HeaderFont is assigned, so it can adjust that font, and it
        // runs for custom headers as well as the standard one.
        if (OnGetHeaderFont) OnGetHeaderFont(*this);
        if (OnCustomerHeader) {
            OnCustomerHeader(*this);
        } else {
            writeStandardHeader();
        }
    } catch (...) {
        style_->PopState();
        throw;
    }
    style_->PopState();
}

void TPrnReport::writeStandardHeader() {
    // An empty requester and company are filled once and kept in the fields, so later pages reuse
    // them.
    if (RequestedBy.empty()) RequestedBy = GetLocalUserName();
    if (Company.empty()) Company = GetRegisteredOrganization();
    SetTableFormat(FitTableFormat(kHeaderFormat, true, true));
    // The header looks the same on every page: the caller's last table (its grid,
    // its columns' shading, borders and fonts) stays out of it until the state
    // comes back.
    GridTableBorder = gtNone;
    ResetColumnFormats();
    BeginTable();
    // Called before each of the two header rows, so a workbook export merges each row's blocks.
    if (export_) export_->MergeHeaderBlocks();
    // The {$PAGE} token stays in the row text; for an export, exportRow expands it when the row is
    // written, so each page shows its own number.
    WriteRow(Company + "|" + FormatDateTime(kHeaderDate, Clock()) + "    Page {$PAGE}");
    if (export_) export_->MergeHeaderBlocks();
    WriteRow(GetTitle() + "|Requested by " + RequestedBy);
    for (const std::string* text : {&SubTitle, &SubTitle2, &SubHeading, &SubDetailheading, &SubDetailheading2,
                                    &SubDetailheading3, &SubDetailheading4}) {
        // Subtitles go through PrintRow, so each may carry its own quoted format or style prefix;
        // empty ones are skipped.
        if (!text->empty()) PrintRow(*text);
    }
    EndTable();
    NewLine();
}

void TPrnReport::PrintRow(std::string text) {
    if (MiniHTMLString) return;
    if (text.find(TokenSeparator) == std::string::npos) {
        WriteLn(text);
        return;
    }
    const TFontStyles saved = Font().GetStyle();
    static constexpr std::string_view kFormatStarts = "-<=>^";
    // A leading quoted table format is set and stripped. For example, "<1|>1"1.234,50|2,5% sets
    // <1|>1 and leaves 1.234,50|2,5%. With no closing quote, everything after the opening quote
    // becomes the format and is still written as the row.
    if (text.size() > 1 && text[0] == '"' && kFormatStarts.find(text[1]) != std::string_view::npos) {
        const size_t close = text.find('"', 1);
        if (close == std::string::npos) {
            text.erase(0, 1);
            SetTableFormat(text);
        } else {
            SetTableFormat(text.substr(1, close - 1));
            text.erase(0, close + 1);
        }
    }
    static constexpr std::string_view kStyleStarts = "BISU";
    // Style letters are found anywhere inside the quotes, so their order does not matter; an
    // unclosed style prefix stays in the text. Only the report font's style is restored
    // afterwards, while the column formats keep the new style.
    if (text.size() > 1 && text[0] == '"' && kStyleStarts.find(text[1]) != std::string_view::npos) {
        const size_t close = text.find('"', 1);
        if (close != std::string::npos) {
            const std::string_view letters = std::string_view(text).substr(1, close - 1);
            TFontStyles style;
            if (letters.find('U') != std::string_view::npos) style += fsUnderline;
            if (letters.find('B') != std::string_view::npos) style += fsBold;
            if (letters.find('I') != std::string_view::npos) style += fsItalic;
            if (letters.find('S') != std::string_view::npos) style += fsStrikeOut;
            Font().SetStyle(style);
            for (int column = 1; column <= GetColumnCount(); ++column)
                GetColumnFormat(column).Font.SetStyle(style);
            text.erase(0, close + 1);
        }
    }
    PendingRow.clear();
    try {
        WriteRow(text);
    } catch (...) {
        Font().SetStyle(saved);
        throw;
    }
    Font().SetStyle(saved);
}

void TPrnReport::PrintPendingRow() {
    std::string row = PendingRow;
    PendingRow.clear();
    // A separator is appended when missing so PrintRow writes the text as a row rather than a
    // plain line.
    if (row.find(TokenSeparator) == std::string::npos) row += TokenSeparator;
    PrintRow(row);
}

}  // namespace tw
