/*
 * Builds and runs the report print options dialog. Every button and export ends in choose, which
 * stores a number in choice_ and closes the dialog: 0 and 1 accept, 2 rejects. The exports first
 * fill choice_.exportTo with the chosen file and then close as View (CSV) or Print (Excel). The
 * printer label, PrintSetup and the proposed export name all read report_, so SetReport must come
 * before they can name or set up anything. Each change to a shown name calls fitToNames, so the
 * fixed dialog size follows it.
 */
#include "print/desktop/print_options_dialog.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "print/desktop/core/document_names.h"
#include "print/desktop/preview_icons.h"
#include "print/desktop/print_commands.h"
#include "print/desktop/print_messages.h"
#include "print/desktop/qt_printer_link.h"
#include "print/report/core/prn_report.h"

namespace tw {
namespace {

// The smallest size the dialog takes; fitToNames only grows it from here.
constexpr QSize kFormSize(367, 118);
// The dialog widens for a long title or file name up to this; beyond it they are cut short.
constexpr int kWidestForm = 640;
// Side in pixels of the printer icon, used both for its picture and for the label holding it.
constexpr int kPrinterPicture = 12;

// Plain text format makes a title containing markup characters show literally instead of being
// read as rich text.
ElidingLabel* boldLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new ElidingLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Where the pages go without a printer: the PDF file, asked for by the print
// command unless one was named already.
QString pdfOutputText(const QtPrinterLink& link) {
    // An empty PdfFile means no file is named yet. Otherwise only the file's name is shown, not
    // its folder; showPrinterName puts the full path in the tooltip.
    if (link.PdfFile().empty()) return "PDF file, named when you print";
    return "PDF file " + QFileInfo(QString::fromStdString(link.PdfFile())).fileName();
}

QPushButton* button(const char* name, const QString& text, QWidget* parent) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(name);
    return made;
}

}  // namespace

TFrmPrnOptions::TFrmPrnOptions(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmPrnOptions");
    setWindowTitle("Report Print Options");

    lblReport = new QLabel("Report :", this);
    lblReport->setObjectName("lblReport");
    lblTitle = boldLabel("lblTitle", QString(), this);
    lblPrinterCaption = new QLabel("Printer :", this);
    lblPrinterCaption->setObjectName("lblPrinterCaption");
    imgPrinter = new QLabel(this);
    imgPrinter->setObjectName("imgPrinter");
    imgPrinter->setPixmap(PreviewIconPicture(PreviewIcon::Print).pixmap(kPrinterPicture, kPrinterPicture));
    imgPrinter->setFixedSize(kPrinterPicture, kPrinterPicture);
    lblPrinter = boldLabel("lblPrinter", "Report :", this);
    // The printer label acts as a link: eventFilter turns a left-button release on it into
    // PrintSetup.
    lblPrinter->setCursor(Qt::PointingHandCursor);
    lblPrinter->installEventFilter(this);

    btnView = button("btnView", "&View", this);
    btnPrint = button("btnPrint", "&Print", this);
    btnSetup = button("btnSetup", "&Setup", this);
    btnCancel = button("btnCancel", "&Cancel", this);
    // The numbers passed to choose are the ones Choice reports: 0 View, 1 Print, 2 Cancel.
    connect(btnView, &QPushButton::clicked, this, [this] { choose(0); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { choose(1); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { choose(2); });

    mnuSetup = new QMenu(this);
    mnuSetup->setObjectName("mnuSetup");
    actPrintSetup = mnuSetup->addAction("P&rint Setup", this, &TFrmPrnOptions::PrintSetup);
    mnuSetup->addSeparator();
    actExportCsv = mnuSetup->addAction("Export to CSV", this, &TFrmPrnOptions::ExportToCsv);
    actExportExcel = mnuSetup->addAction("Export to Excel...", this, &TFrmPrnOptions::ExportToExcel);
    // The menu opens under the button as it is pressed.
    btnSetup->setMenu(mnuSetup);

    auto* names = new QGridLayout;
    names->addWidget(lblReport, 0, 0);
    names->addWidget(lblTitle, 0, 1, 1, 2);
    names->addWidget(lblPrinterCaption, 1, 0);
    names->addWidget(imgPrinter, 1, 1);
    names->addWidget(lblPrinter, 1, 2);
    // Only the name column stretches, so the captions and the icon keep their widths.
    names->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* each : {btnView, btnPrint, btnSetup, btnCancel})
        buttons->addWidget(each);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addStretch();
    layout->addLayout(buttons);
    // Sizes the dialog for the names as they stand now; SetReportTitle and showPrinterName size it
    // again.
    fitToNames();
}

void TFrmPrnOptions::SetReport(TPrnReport* report) {
    report_ = report;
    showPrinterName();
}

void TFrmPrnOptions::SetReportTitle(const QString& title) {
    lblTitle->SetFullText(title);
    fitToNames();
}

void TFrmPrnOptions::showPrinterName() {
    // Only a printer that is a QtPrinterLink gets its name shown. With no report, or with any
    // other printer, the label keeps its current text.
    auto* link = report_ ? dynamic_cast<QtPrinterLink*>(&report_->Printer()) : nullptr;
    if (!link) return;
    if (link->HasPrinter()) {
        lblPrinter->SetFullText(link->Printer().printerName());
    } else {
        // Without a printer the label shows just the PDF file's name, and the tooltip gives the
        // full path.
        lblPrinter->setText(pdfOutputText(*link));
        lblPrinter->setToolTip(link->PdfFile().empty() ? "Print writes the pages to a PDF file that you name"
                                                       : QString::fromStdString(link->PdfFile()));
    }
    fitToNames();
}

void TFrmPrnOptions::fitToNames() {
    // Before the dialog is shown its layouts still hold the size of the old names.
    for (QLayout* each : findChildren<QLayout*>())
        each->invalidate();
    // Example: a hint of 900 by 100 becomes 900 by 118 here, and then 640 by 118, because the
    // width is capped at kWidestForm while the height never drops below the form's 118.
    const QSize wanted = sizeHint().expandedTo(kFormSize);
    setFixedSize(std::min(wanted.width(), kWidestForm), wanted.height());
}

void TFrmPrnOptions::choose(int choice) {
    choice_.choice = choice;
    // Cancel rejects, so exec returns Rejected. View and Print both accept; the caller tells them
    // apart through Choice.
    if (choice == 2) {
        QDialog::reject();
    } else {
        QDialog::accept();
    }
}

void TFrmPrnOptions::keyPressEvent(QKeyEvent* event) {
    // Esc goes through choose so that choice_ becomes 2; QDialog's own Esc handling would reject
    // without setting it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        choose(2);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrmPrnOptions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblPrinter && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        PrintSetup();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmPrnOptions::PrintSetup() {
    // Pages are offered from 1. The label is refreshed only when set-up is confirmed, because the
    // printer or PDF file may have changed.
    if (report_ && RunPrintSetup(*report_, 1, this)) showPrinterName();
}

std::string TFrmPrnOptions::chooseExportFile(const QString& caption, const QString& filter,
                                             const char* extension) {
    // Without a report the title is empty.
    const std::string title = report_ ? report_->GetTitle() : std::string();
    const std::string proposed =
        WithExtension(ProposedPdfName(SavedFilesFolder().toStdString(), title), extension);
    const QString chosen =
        QFileDialog::getSaveFileName(this, caption, QString::fromStdString(proposed), filter);
    // An empty name means the file dialog was cancelled, and the empty result stops the export.
    if (chosen.isEmpty()) return {};
    const std::string file = WithExtension(chosen.toStdString(), extension);
    // The file dialog asked about the name typed; a file the extension leads to is
    // asked about here.
    if (file != chosen.toStdString() && QFileInfo::exists(QString::fromStdString(file)) &&
        !AskPrintQuestion(this, "Overwrite existing file?")) {
        return {};
    }
    return file;
}

void TFrmPrnOptions::ExportToCsv() {
    const std::string file = chooseExportFile("Export to CSV", "CSV (*.csv)", ".csv");
    if (file.empty()) return;
    // The CSV export goes to a file, and the dialog closes as choice 0, View, with the export
    // recorded beside it.
    choice_.exportTo = OutputChoice::Export{ffCSV, foFile, file};
    choose(0);
}

void TFrmPrnOptions::ExportToExcel() {
    const std::string file = chooseExportFile("Export to Excel", "Excel (*.xlsx)", ".xlsx");
    if (file.empty()) return;
    // The workbook opens in its program once written.
    choice_.exportTo = OutputChoice::Export{ffExcel, foView, file};
    // The workbook export closes the dialog as choice 1, Print.
    choose(1);
}

}  // namespace tw
