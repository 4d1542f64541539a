/*
 * A small application-modal window that shows a print job's caption, status, page label and a
 * progress bar, with an optional Cancel, and an adapter that stands in as the printer's
 * ProgressView for as long as it exists, putting the previous view back when destroyed. The
 * adapter builds the window on the first Show of a job and wires its Cancel to the printer's
 * CancelPrinting. Close hides and deletes the window, and the QPointer then reads null, so the
 * next job's Show builds a fresh one with its bar back at zero. ProcessEvents lets clicks on
 * Cancel be delivered between sheets.
 */
#include "print/desktop/print_progress_window.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "print/engine/prn_printer.h"

namespace tw {
namespace {

// The window's client area at 96 pixels per inch, and its height without Cancel.
constexpr QSize kClientSize(293, 133);
constexpr int kHeightWithoutCancel = 98;

}  // namespace

TFrmPPrnProgress::TFrmPPrnProgress(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmPPrnProgress");
    setWindowTitle("Print Progress");
    // A dialog frame without the close box: the job ends it, or Cancel does.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Application-modal, so the rest of the program takes no input while the job runs.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kClientSize);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::StyledPanel);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 8, 277, 57);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setGeometry(20, 18, 253, 20);

    lblPageNumber = new QLabel(this);
    lblPageNumber->setObjectName("lblPageNumber");
    lblPageNumber->setAlignment(Qt::AlignCenter);
    lblPageNumber->setGeometry(20, 38, 253, 20);

    ProgBar = new QProgressBar(this);
    ProgBar->setObjectName("ProgBar");
    ProgBar->setGeometry(8, 76, 277, 13);
    // A placeholder range; each Show sets the maximum from the job.
    ProgBar->setRange(0, 10);
    ProgBar->setValue(0);
    ProgBar->setTextVisible(false);

    btnCancel = new QPushButton("&Cancel", this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setGeometry(109, 100, 75, 25);
    // Default, so Enter in the window presses Cancel.
    btnCancel->setDefault(true);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (OnCancel) OnCancel();
    });
}

void TFrmPPrnProgress::HideCancel() {
    btnCancel->setEnabled(false);
    btnCancel->hide();
    // The height drops to 98, which cuts off the strip from y 100 where Cancel sat.
    setFixedSize(kClientSize.width(), kHeightWithoutCancel);
}

void TFrmPPrnProgress::reject() {
    // Esc arrives here; only an available Cancel is pressed, so a window without Cancel ignores
    // Esc and never closes itself.
    if (btnCancel->isVisible() && btnCancel->isEnabled()) btnCancel->click();
}

PrintProgressWindow::PrintProgressWindow(TPrnPrinter& printer, QWidget* parent)
    : printer_(printer), previous_(printer.ProgressView), parent_(parent) {
    printer_.ProgressView = this;
}

PrintProgressWindow::~PrintProgressWindow() {
    printer_.ProgressView = previous_;
    delete form_;
}

void PrintProgressWindow::Show(const PrintProgress& progress) {
    if (!form_) {
        form_ = new TFrmPPrnProgress(parent_);
        form_->OnCancel = [this] { printer_.CancelPrinting(); };
        // canCancel is read only when the window is made; later calls in the same job cannot bring
        // Cancel back or hide it.
        if (!progress.canCancel) form_->HideCancel();
    }
    form_->setWindowTitle(QString::fromStdString(progress.caption));
    form_->lblStatus->setText(QString::fromStdString(progress.status));
    form_->lblPageNumber->setText(QString::fromStdString(progress.pageLabel));
    // At least 1, because a 0..0 range turns a QProgressBar into a busy indicator.
    form_->ProgBar->setMaximum(std::max(progress.barMaximum, 1));
    // Each call moves one step and stops at the maximum: with a maximum of 3, calls give 1, 2, 3,
    // 3.
    form_->ProgBar->setValue(std::min(form_->ProgBar->value() + 1, form_->ProgBar->maximum()));
    if (!form_->isVisible()) form_->show();
    // repaint rather than update, so the window is drawn at once even when no event loop runs
    // between sheets.
    form_->repaint();
}

void PrintProgressWindow::Close() {
    if (!form_) return;
    form_->hide();
    // Deleting the form nulls the QPointer, which is what makes the next Show build a new window.
    delete form_;
}

void PrintProgressWindow::ProcessEvents() {
    QApplication::processEvents();
}

}  // namespace tw
