/*
 * Shows the report text in a read-only dialog and lets the user save it as a text file or print it
 * through the print engine. The text comes in as lines joined by line breaks and goes out again
 * split at them. Saving writes those lines with SaveReportText; printing hands them, or only the
 * selection, to PrintReportText on the system printer. The file and print questions and the
 * warnings go through askSaveFileName, askPrinter and showWarning.
 */
#include "reporter/forms/frm_preview.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "lib/file_text.h"
#include "lib/strings.h"
#include "lib/widgets/qt_convert.h"
#include "platform/saved_file_mode.h"
#include "print/desktop/preview_icons.h"
#include "print/desktop/print_commands.h"
#include "print/desktop/qt_printer_link.h"
#include "print/engine/print_errors.h"
#include "print/engine/prn_printer.h"
#include "reporter/sysnote/core/report_text.h"
#include "reporter/sysnote/core/sysnote_texts.h"

namespace tw {
namespace {

QToolButton* toolButton(QToolBar* bar, const char* name, const QString& caption, const QIcon& icon) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

}  // namespace

TfrmPreview::TfrmPreview(QWidget* parent) : QDialog(parent) {
    setObjectName("frmPreview");
    setWindowTitle("Diagnostic Report Preview");
    resize(426, 369);

    auto* dock = new QToolBar(this);
    dock->setObjectName("AdvToolBar1");
    dock->setFixedHeight(43);
    btnSave_ = toolButton(dock, "btnSave", "Save", style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The print engine's own printer picture, as its preview window shows it.
    btnPrint_ = toolButton(dock, "btnPrint", "Print", PreviewIconPicture(PreviewIcon::Print));
    btnClose_ = toolButton(dock, "btnClose", "Close", style()->standardIcon(QStyle::SP_DialogCloseButton));

    report_ = new QPlainTextEdit(this);
    report_->setObjectName("Report");
    report_->setReadOnly(true);
    // With no wrapping and a fixed-pitch font, each report line stays on one screen line and its
    // characters line up in columns.
    report_->setLineWrapMode(QPlainTextEdit::NoWrap);
    report_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    report_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    report_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* status = new QStatusBar(this);
    status->setObjectName("StatusBar1");
    status->setSizeGripEnabled(false);
    auto* progress = new QLabel("Progress", status);
    progress->setFixedWidth(100);
    status->addWidget(progress);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(dock);
    layout->addWidget(report_, 1);
    layout->addWidget(status);

    connect(btnSave_, &QToolButton::clicked, this, &TfrmPreview::btnSaveClick);
    connect(btnPrint_, &QToolButton::clicked, this, &TfrmPreview::btnPrintClick);
    connect(btnClose_, &QToolButton::clicked, this, &TfrmPreview::btnCloseClick);
}

void TfrmPreview::SetReportLines(const std::vector<std::string>& lines) {
    QStringList text;
    text.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        text.push_back(toQString(line));
    // E.g. the lines a and b become a, a line break, then b; ReportLines gives the same two lines
    // back.
    report_->setPlainText(text.join('\n'));
}

std::vector<std::string> TfrmPreview::ReportLines() const {
    std::vector<std::string> lines;
    // The last line of the text ends with its line break, as in the file.
    const QStringList text = report_->toPlainText().split('\n');
    lines.reserve(static_cast<size_t>(text.size()));
    for (const QString& line : text)
        lines.push_back(fromQString(line));
    return lines;
}

void TfrmPreview::btnSaveClick() {
    const QString file = askSaveFileName();
    // An empty name means the dialog was cancelled, so nothing is written.
    if (file.isEmpty()) return;
    std::string error;
    if (!SaveReportText(fromQString(file), ReportLines(), &error))
        showWarning(QString("The report could not be saved as %1: %2").arg(file, toQString(error)));
}

void TfrmPreview::btnPrintClick() {
    QtPrinterLink& desktop = SystemPrinter();
    // Without a printer the dialog's one choice is a PDF file, proposed where the
    // suite's other print windows propose it.
    if (!desktop.HasPrinter())
        desktop.Printer().setOutputFileName(
            toQString(ProposedPdfFile(desktop, std::string(sysnote::kPrintTitle))));
    bool selectionOnly = false;
    // Both stay 0 unless the dialog returns a page range.
    int fromPage = 0;
    int toPage = 0;
    // A cancelled print dialog ends here, before the printer setup is adopted.
    if (!askPrinter(desktop.Printer(), selectionOnly, fromPage, toPage)) return;
    // The PDF file chosen in the dialog is where the engine writes the pages.
    desktop.AdoptSetup();
    const std::vector<std::string> lines =
        selectionOnly
            ? SplitLines(fromQString(report_->textCursor().selectedText().replace(QChar(0x2029), '\n')))
            : ReportLines();
    try {
        PrintReportText(printer(), lines, std::string(sysnote::kPrintTitle), static_cast<unsigned>(fromPage),
                        static_cast<unsigned>(toPage));
    } catch (const EPagePrinter& problem) {
        showWarning(toQString(problem.what()));
    }
}

QString TfrmPreview::askSaveFileName() {
    QFileDialog dialog(this, "Save", SavedFilesFolder(), "Text File (*.txt)");
    dialog.setObjectName("dlgSave");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets .txt.
    dialog.setDefaultSuffix("txt");
    // An accepted dialog with no file still answers empty.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

bool TfrmPreview::askPrinter(QPrinter& target, bool& selectionOnly, int& fromPage, int& toPage) {
    // The copy count is reset to one for each print, whatever the printer held before.
    target.setCopyCount(1);
    QPrintDialog dialog(&target, this);
    dialog.setObjectName("dlgPrint");
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintSelection);
    if (dialog.exec() != QDialog::Accepted) return false;
    // fromPage and toPage are written only for a page range, so otherwise the caller keeps its own
    // starting values.
    selectionOnly = dialog.printRange() == QAbstractPrintDialog::Selection;
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        fromPage = dialog.fromPage();
        toPage = dialog.toPage();
    }
    return true;
}

PrinterLink& TfrmPreview::printer() {
    return SystemPrinter();
}

void TfrmPreview::showWarning(const QString& text) {
    QMessageBox::warning(this, windowTitle(), text);
}

bool SaveReportText(const std::string& file, const std::vector<std::string>& lines, std::string* error) {
    // The file mode comes from the platform for this file name, and any failure comes back through
    // Error.
    return WriteFileText(file, JoinLines(lines), platform::savedFileMode(file), error);
}

void PrintReportText(PrinterLink& target, const std::vector<std::string>& lines, const std::string& title,
                     unsigned fromPage, unsigned toPage) {
    TPrnPrinter document(target);
    document.SetTitle(title);
    document.BeginDoc();
    // Each line is written as one line of the document; the page range is set after the document
    // ends and before Print.
    for (const std::string& line : lines)
        document.WriteLn(line);
    document.EndDoc();
    document.SetFromPage(fromPage);
    document.SetToPage(toPage);
    document.Print();
}

}  // namespace tw
