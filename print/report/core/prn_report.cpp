// A report run: its options, its output, and its end.
#include "print/report/core/prn_report.h"

#include "lib/action_errors.h"
#include "print/engine/prn_style.h"
#include "print/report/core/excel_export.h"
#include "print/report/core/export_files.h"
#include "print/report/core/html_export.h"
#include "print/report/core/report_document_io.h"
#include "print/report/core/text_export.h"

namespace tw {

// Sets the page defaults a report starts from; the printer metrics are refreshed once orientation
// and margins are set.
TPrnReport::TPrnReport(PrinterLink& printer, ReportFrontEnd& frontEnd)
    : TPrnPrinter(printer), frontEnd_(frontEnd) {
    HeaderFont.SetFontName("Arial");
    HeaderFont.SetFontSize(9);
    SetOrientation(prtPortrait);
    SetMarginLeft(0.5);
    SetMarginRight(0.5);
    SetMarginTop(0.5);
    SetMarginBottom(0.8);
    RefreshPrinterMetrics();
}

TPrnReport::~TPrnReport() = default;

// Direct print and preview set the choice without the dialog. Only the dialog can return 2,
// cancel, which throws EAbort before any output is set up.
void TPrnReport::ShowOptions() {
    switch (PrintOpt) {
        case pDirectPrint:
            outputChoice_ = 1;
            break;
        case pShowPreview:
            outputChoice_ = 0;
            break;
        case pShowOptions:
        case pShowOptionNoView:
            takeOutputChoice(frontEnd_.ShowOptions(*this));
            break;
    }
    if (outputChoice_ == 2) throw EAbort();
}

// An export from the dialog replaces format, output and file together; the HTML background colour
// stays as the caller set it.
void TPrnReport::takeOutputChoice(const OutputChoice& chosen) {
    outputChoice_ = chosen.choice;
    if (!chosen.exportTo) return;
    FileOptions.FileFormat = chosen.exportTo->format;
    FileOptions.FileOutput = chosen.exportTo->output;
    FileOptions.FileName = chosen.exportTo->file;
}

std::unique_ptr<ReportExport> TPrnReport::makeExport() {
    const std::string& file = FileOptions.FileName;
    switch (FileOptions.FileFormat) {
        case ffAscii:
            return std::make_unique<TextExport>(file);
        case ffCSV:
            return std::make_unique<CsvExport>(file);
        case ffHTML:
            return std::make_unique<HtmlExport>(file, GetTitle(), FileOptions.HTMLBackgroundColor);
        case ffExcel: {
            // Margins are held in the report's measure unit; the factor converts each one to
            // inches for the workbook's page setup.
            const double inches = UnitFactor(MeasureUnit(), muInches);
            const ExcelPageSetup setup{Orientation() == prtLandscape, MarginLeft() * inches,
                                       MarginTop() * inches, MarginRight() * inches, MarginBottom() * inches};
            return std::make_unique<ExcelExport>(file, setup, ExportFont::Of(Font()));
        }
        // Any other format, ffWord among them, gets the base export.
        default:
            return std::make_unique<ReportExport>();
    }
}

// The options come first, since the dialog can change FileOptions. A made-up name is remembered so
// EndDoc can tell the user where the file went. Any failure before the export exists resets the
// outputs and rethrows.
void TPrnReport::BeginReport() {
    // Whatever a run that never ended left is dropped.
    export_.reset();
    inTable_ = false;
    madeUpName_ = false;
    ShowOptions();
    if (IsFileExport(FileOptions)) {
        try {
            if (FileOptions.FileName.empty()) {
                FileOptions.FileName = MakeTempExportName(ExportExtension(FileOptions.FileFormat));
                madeUpName_ = true;
            }
            CheckExportFolder(FileOptions.FileName);
            UpdateFontResolution();
            export_ = makeExport();
        } catch (...) {
            ResetOutputs();
            throw;
        }
    }
    BeginDoc();
    BeginUpdate();
    if (ProgBar) ProgBar->Show();
}

// Drops the export without Commit, so nothing is written; it does nothing when no run is printing.
void TPrnReport::StopReport() {
    if (!IsPrinting()) return;
    if (ProgBar) ProgBar->Hide();
    export_.reset();
    inTable_ = false;
    TPrnPrinter::EndDoc();
    EndUpdate();
}

void TPrnReport::ResetOutputs() {
    ClearContents();
    SubDetailheading.clear();
    SubDetailheading2.clear();
    SubDetailheading3.clear();
    SubDetailheading4.clear();
    SubTitle2.clear();
    FileOptions.FileFormat = ffRDF;
    FileOptions.FileOutput = foNone;
    FileOptions.FileName.clear();
}

void TPrnReport::EndDoc() {
    if (ProgBar) ProgBar->Hide();
    TPrnPrinter::EndDoc();
    EndUpdate();
    // The export is moved out so it no longer stays with the report, and ResetAtEnd resets the
    // outputs however the rest ends, including when Commit throws.
    const std::unique_ptr<ReportExport> finished = std::move(export_);
    inTable_ = false;
    // However the run ends, its output settings are spent.
    struct ResetAtEnd {
        TPrnReport& report;
        ~ResetAtEnd() { report.ResetOutputs(); }
    } resetAtEnd{*this};

    const TFileOutput output = FileOptions.FileOutput;
    if (finished) {
        const std::string written = finished->Commit();
        // An empty name from Commit leaves nothing to announce or open.
        if (written.empty()) return;
        if (madeUpName_) frontEnd_.ShowInformation("The report was written to " + written + ".");
        if (output == foView) frontEnd_.OpenFile(written);
        return;
    }
    // A report document file is written and mailed as asked; only view, print and none go on to
    // the preview or printing below.
    if (FileOptions.FileFormat == ffRDF && !FileOptions.FileName.empty()) {
        WriteReportDocument(*this, FileOptions.FileName, {GetTitle(), RequestedBy, false, {}});
        if (output == foEmail || output == foFullEmail) {
            frontEnd_.SendMail(FileOptions.FileName, output == foFullEmail);
        }
        if (output != foView && output != foPrint && output != foNone) return;
    }
    // The preview opens only for the page document formats; a cancelled print gets a message.
    if (outputChoice_ == 0) {
        FileOptions.FileOutput = foView;
        if (FileOptions.FileFormat == ffRDF || FileOptions.FileFormat == ffRDFView)
            frontEnd_.ShowPreview(*this);
    } else if (outputChoice_ == 1 && !frontEnd_.Print(*this)) {
        frontEnd_.ShowInformation("You cancelled printing.");
    }
}

}  // namespace tw
