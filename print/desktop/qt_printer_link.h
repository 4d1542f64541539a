#pragma once

#include <memory>
#include <optional>
#include <string>

#include "print/engine/printer_link.h"

class QPainter;
class QPrinter;

namespace tw {

// The desktop's printer. A desktop without an installed printer prints into a PDF
// file instead, once one is named (SetPdfFile): the pages keep the size and
// margins they were laid out in. Without a printer, Metrics fails and the engine
// lays documents out on its fallback paper, turned as the document asks: a PDF
// page takes either orientation.
class QtPrinterLink : public PrinterLink {
  public:
    enum class Output {
        Printer,  // the default printer; a PDF file when none is installed
        PdfFile,  // always a PDF file, whatever printers there are
    };

    explicit QtPrinterLink(Output output = Output::Printer);
    ~QtPrinterLink() override;

    std::optional<PrinterMetrics> Metrics() const override;
    bool SetOrientation(TPOrientation orientation) override;
    std::optional<std::string> Title() const override;
    void SetTitle(const std::string& title) override;
    bool BeginJob(const PrinterMetrics& layout) override;
    void PrintSheet(const QPicture& page) override;
    void NewSheet() override;
    void EndJob() override;
    void AbortJob() override;
    bool JobActive() const override;
    int Copies() const override;
    void SetCopies(int copies) override;
    std::string JobError() const override { return jobError_; }

    Output GetOutput() const { return output_; }
    // True when jobs go to an installed printer rather than a PDF file.
    bool HasPrinter() const { return installed_; }
    // The PDF file the next job writes when there is no printer; the file appears
    // only when the job ends, and an aborted job leaves an existing one as it was.
    const std::string& PdfFile() const { return pdfFile_; }
    void SetPdfFile(const std::string& fileName) { pdfFile_ = fileName; }

    // For the print set-up windows, which edit the printer's own settings; call
    // AdoptSetup after such a window was confirmed.
    QPrinter& Printer() { return *printer_; }
    void AdoptSetup();

  private:
    void useMinimumMargins();
    bool beginPdfJob(const PrinterMetrics& layout);
    void dropPdfPart();

    Output output_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> job_;
    bool installed_ = false;
    std::string pdfFile_;
    std::string pdfPart_;  // the file a PDF job writes until it ends
    PrinterMetrics pdfLayout_;
    bool sheetPending_ = false;
    std::string jobError_;
};

// The process's printer, made on first use (a Qt application must exist) and
// shared by every document, as the job title is. Documents meant for paper are
// built over it: TPrnPrinter printer(SystemPrinter()).
QtPrinterLink& SystemPrinter();

}  // namespace tw
