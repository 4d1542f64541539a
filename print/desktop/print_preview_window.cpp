/*
 * Builds the print preview window around a TPrnPrintPreview: a menu, a tool row (print, set-up,
 * the zoom, hand and email tools, paging, a zoom list) and a status bar. The window has no printer
 * of its own. ShowPrintPreview links one to the control for the run of exec and unlinks it
 * afterwards, and each command reads it back through Printer and returns when none is linked.
 * Commands that can fail run inside handled, which shows exceptions as print errors and drops an
 * abandoned password prompt silently. The zoom list's text is refreshed from the control by
 * zoomChanged: directly after tool zooms, and by a one-shot timer after list choices.
 */
#include "print/desktop/print_preview_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "lib/files.h"
#include "print/desktop/core/document_names.h"
#include "print/desktop/core/preview_zoom.h"
#include "print/desktop/core/report_mail.h"
#include "print/desktop/document_properties_dialog.h"
#include "print/desktop/input_boxes.h"
#include "print/desktop/preview_icons.h"
#include "print/desktop/print_commands.h"
#include "print/desktop/print_messages.h"
#include "print/desktop/print_preview_control.h"
#include "print/document/report_doc_format.h"
#include "print/engine/prn_printer.h"
#include "print/report/core/report_document_io.h"

namespace tw {
namespace {

// The size the window takes when restored; it opens maximized.
constexpr QSize kFormSize(800, 572);
// The zoom that every showing of the window and every opened document starts at.
constexpr unsigned kShownZoom = 60;
constexpr int kZoomTimerInterval = 1000;
// The percentages of the list's first six entries, in list order, so a list index below 6 looks up
// its zoom here.
constexpr std::array<unsigned, 6> kListedZooms = {200, 175, 150, 125, 100, 50};
// Indexes of the list's three fit entries, which follow the six percentages.
constexpr int kFitToWidth = 6;
constexpr int kFitToHeight = 7;
constexpr int kWholePage = 8;
const QString kDocumentFilter = QStringLiteral("Report Document Format (*.rdf)");

// The password box was cancelled: the document is not opened, and nothing is said.
struct OpeningAbandoned {};

QToolButton* speedButton(QWidget* parent, const char* name, PreviewIcon icon, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(PreviewIconPicture(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // Like speed buttons, they act without taking the focus from the page.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

TFrmPPrnPrev::TFrmPPrnPrev(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmPPrnPrev");
    setWindowTitle("Print Preview");
    // A dialog that behaves as a top-level window with minimise, maximise and close boxes.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(kFormSize);
    setWindowState(Qt::WindowMaximized);

    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu("&File");
    // Lambdas, so SaveAs gets its default output method rather than triggered's checked flag as
    // its argument.
    file->addAction("&Open", this, [this] { OpenDocument(); });
    file->addAction("Save As...", this, [this] { SaveAs(); });
    file->addSeparator();
    // Exit rejects, which ends exec.
    file->addAction("E&xit", this, &QDialog::reject);

    auto* bar = new QFrame(this);
    bar->setObjectName("ToolBar");
    buildToolBar(bar);

    Prn = new TPrnPrintPreview(this);
    Prn->setObjectName("Prn");
    // The page shadow is black here instead of the control's palette colour.
    Prn->SetShadowColor(Qt::black);
    Prn->SetZoomPercent(kShownZoom);
    connect(Prn, &TPrnPrintPreview::pageMousePressed, this, &TFrmPPrnPrev::pagePressed);
    connect(Prn, &TPrnPrintPreview::pageMouseMoved, this, &TFrmPPrnPrev::pageMoved);
    // The release's button and point are not needed: any release ends a drag.
    connect(Prn, &TPrnPrintPreview::pageMouseReleased, this, [this] { pageReleased(); });
    // The zoom tool is the one checked at the start, so its cursor comes first.
    Prn->viewport()->setCursor(ZoomCursor());

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menu);
    layout->addWidget(bar);
    layout->addWidget(Prn, 1);
    layout->addWidget(StatusBar);

    ZoomTimer = new QTimer(this);
    ZoomTimer->setInterval(kZoomTimerInterval);
    connect(ZoomTimer, &QTimer::timeout, this, &TFrmPPrnPrev::ZoomTimerTick);
    // The timer runs from the start, so its first tick, one second after opening, writes the
    // control's zoom into the list. Each tick stops the timer again.
    ZoomTimer->start();

    // Window-wide shortcuts. Page Down and Page Up are handled here because the control leaves
    // them unhandled. Ctrl+M clicks the email tool, which both checks that tool and starts
    // EmailReport.
    const auto shortcut = [this](QKeySequence keys, const std::function<void()>& action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::Key_PageDown), [this] { NextPage(); });
    shortcut(QKeySequence(Qt::Key_PageUp), [this] { PreviousPage(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_M), [this] { btnEmail->click(); });
    // Ctrl+P prints without closing the window or reporting a cancel, unlike the Print button.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PrintQuietly(); });
    // The page starts with the focus, so the arrow keys reach keyPressEvent through it.
    Prn->setFocus();
}

TFrmPPrnPrev::~TFrmPPrnPrev() = default;

void TFrmPPrnPrev::buildToolBar(QWidget* bar) {
    btnPrint = speedButton(bar, "btnPrint", PreviewIcon::Print, "Print");
    connect(btnPrint, &QToolButton::clicked, this, &TFrmPPrnPrev::PrintAndClose);
    btnSetup = speedButton(bar, "btnSetup", PreviewIcon::Setup, "Setup");
    connect(btnSetup, &QToolButton::clicked, this, &TFrmPPrnPrev::PrinterSetup);

    btnZoom = speedButton(bar, "btnZoom", PreviewIcon::Zoom, "Selects the Zoom Tool to zoom in or out");
    btnHand = speedButton(bar, "btnHand", PreviewIcon::Hand, "Selects the Hand Tool to pan across the Page");
    btnEmail = speedButton(bar, "btnEmail", PreviewIcon::Email, "Email this report");
    tools_ = new QButtonGroup(this);
    // A QButtonGroup is exclusive by default, so checking one of the three tools unchecks the
    // others; Email counts as one of the tools.
    for (QToolButton* tool : {btnZoom, btnHand, btnEmail}) {
        tool->setCheckable(true);
        tools_->addButton(tool);
    }
    btnZoom->setChecked(true);
    // Any tool click sets the cursor anew and ends a drag.
    connect(tools_, &QButtonGroup::buttonClicked, this, [this] { chooseTool(); });
    connect(btnEmail, &QToolButton::clicked, this, &TFrmPPrnPrev::EmailReport);

    btnPrevious = speedButton(bar, "btnPrevious", PreviewIcon::PreviousPage, "Previous Page");
    connect(btnPrevious, &QToolButton::clicked, this, &TFrmPPrnPrev::PreviousPage);
    lblPageN = new QLabel("Page 1 of 1", bar);
    lblPageN->setObjectName("lblPageN");
    lblPageN->setAlignment(Qt::AlignCenter);
    // Wide enough for four-digit page counts, so the row does not shift while paging.
    lblPageN->setMinimumWidth(lblPageN->fontMetrics().horizontalAdvance("Page 9999 of 9999") + 8);
    lblPageN->installEventFilter(this);
    btnNext = speedButton(bar, "btnNext", PreviewIcon::NextPage, "Next Page");
    connect(btnNext, &QToolButton::clicked, this, &TFrmPPrnPrev::NextPage);

    auto* zoomLabel = new QLabel("Zoom:", bar);
    cboZoom = new QComboBox(bar);
    cboZoom->setObjectName("cboZoom");
    cboZoom->setEditable(true);
    // Typed zooms are not added to the list, so indexes 0 to 8 stay the fixed entries that
    // ZoomListChosen expects.
    cboZoom->setInsertPolicy(QComboBox::NoInsert);
    // Typed zooms are taken as typed, not completed into a listed one.
    cboZoom->setCompleter(nullptr);
    cboZoom->addItems(
        {"200%", "175%", "150%", "125%", "100%", "50%", "Fit To Width", "Fit To Height", "Whole Page"});
    cboZoom->setEditText(QString::fromStdString(ZoomText(kShownZoom)));
    cboZoom->setMinimumContentsLength(12);
    // Enter in the edit field is caught in eventFilter and applied by ZoomListEntered.
    cboZoom->lineEdit()->installEventFilter(this);
    connect(cboZoom, &QComboBox::activated, this, &TFrmPPrnPrev::ZoomListChosen);
    zoomLabel->setBuddy(cboZoom);

    btnClose = new QPushButton("&Close", bar);
    btnClose->setObjectName("btnClose");
    // Not auto-default, so Enter does not close the window through this button.
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(2);
    row->addWidget(btnPrint);
    row->addWidget(btnSetup);
    row->addWidget(separator(bar));
    row->addWidget(btnZoom);
    row->addWidget(btnHand);
    row->addWidget(btnEmail);
    row->addWidget(separator(bar));
    row->addWidget(btnPrevious);
    row->addWidget(lblPageN);
    row->addWidget(btnNext);
    row->addWidget(separator(bar));
    row->addSpacing(6);
    row->addWidget(zoomLabel);
    row->addSpacing(4);
    row->addWidget(cboZoom);
    row->addStretch(1);
    row->addWidget(btnClose);
}

TPrnPrinter* TFrmPPrnPrev::Printer() const {
    return Prn->PrnPrinter();
}

// Runs a command and reports any std::exception it throws in an error box. OpeningAbandoned is
// dropped silently, because a cancelled password needs no message.
void TFrmPPrnPrev::handled(const std::function<void()>& action) {
    try {
        action();
    } catch (const OpeningAbandoned&) {
    } catch (const std::exception& error) {
        ShowPrintError(this, error);
    }
}

// ----- Showing and paging.

void TFrmPPrnPrev::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Acts only on a show from the program itself, not on one from the window system, such as a
    // restore. Each exec therefore resets the page label and sets the zoom to 60 percent.
    if (!event->spontaneous() && Printer()) refreshPageAndZoom();
}

void TFrmPPrnPrev::refreshPageAndZoom() {
    showPageLabel();
    Prn->SetZoomPercent(kShownZoom);
    cboZoom->setEditText(QString::fromStdString(ZoomText(kShownZoom)));
}

void TFrmPPrnPrev::showPageLabel() {
    if (const TPrnPrinter* printer = Printer()) {
        lblPageN->setText(
            QString("Page %1 of %2").arg(printer->GetPageNumber()).arg(printer->GetPageCount()));
    }
}

void TFrmPPrnPrev::NextPage() {
    TPrnPrinter* printer = Printer();
    // At the last page, or with no printer, Next does nothing.
    if (!printer || printer->GetPageNumber() >= printer->GetPageCount()) return;
    printer->SetPageNumber(printer->GetPageNumber() + 1);
    showPageLabel();
}

void TFrmPPrnPrev::PreviousPage() {
    TPrnPrinter* printer = Printer();
    if (!printer || printer->GetPageNumber() <= 1) return;
    printer->SetPageNumber(printer->GetPageNumber() - 1);
    showPageLabel();
}

void TFrmPPrnPrev::lblPageNLeftClick() {
    TPrnPrinter* printer = Printer();
    if (!printer || printer->GetPageCount() == 0) return;
    int page = printer->GetPageNumber();
    // NumberBox gets 1 to the page count as its range, and the check below still refuses any
    // number outside it.
    if (!NumberBox("PAGE", "Jump to page", page, 1, printer->GetPageCount(), this)) return;
    if (page < 1 || page > printer->GetPageCount()) return;
    printer->SetPageNumber(page);
    showPageLabel();
}

// ----- Zoom and tools.

void TFrmPPrnPrev::ZoomListChosen(int index) {
    // Indexes 0 to 5 are fixed percentages; 6 to 8 fit the page to the control's width, height or
    // whole size.
    if (index >= 0 && index < static_cast<int>(kListedZooms.size())) {
        Prn->SetZoomPercent(kListedZooms[static_cast<size_t>(index)]);
    } else if (index == kFitToWidth) {
        Prn->ZoomToWidth();
    } else if (index == kFitToHeight) {
        Prn->ZoomToHeight();
    } else if (index == kWholePage) {
        Prn->ZoomToPage();
    }
    // Restarts the one-second timer. Its tick rewrites the list text with the control's actual
    // zoom, so "Fit To Width" gives way to the fitted percentage.
    ZoomTimer->start();
}

void TFrmPPrnPrev::ZoomTimerTick() {
    ZoomTimer->stop();
    zoomChanged();
}

void TFrmPPrnPrev::zoomChanged() {
    cboZoom->setEditText(QString::fromStdString(ZoomText(Prn->ZoomPercent())));
}

void TFrmPPrnPrev::ZoomListEntered() {
    // Text that does not read as a zoom leaves the zoom unchanged and the typed text in place.
    if (const std::optional<unsigned> zoom = ParseZoomText(cboZoom->currentText().toStdString())) {
        Prn->SetZoomPercent(*zoom);
    }
}

void TFrmPPrnPrev::chooseTool() {
    // Switching tools ends any drag in progress.
    dragging_ = false;
    if (btnZoom->isChecked()) {
        Prn->viewport()->setCursor(ZoomCursor());
    } else if (btnHand->isChecked()) {
        Prn->viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        Prn->viewport()->unsetCursor();
    }
}

void TFrmPPrnPrev::pagePressed(Qt::MouseButton button, QPoint point) {
    if (btnZoom->isChecked()) {
        if (button != Qt::LeftButton && button != Qt::RightButton) return;
        // ZoomToolStep is told which of the two buttons was pressed; the list text follows at once
        // instead of waiting for the timer.
        Prn->SetZoomPercent(ZoomToolStep(Prn->ZoomPercent(), button == Qt::LeftButton));
        zoomChanged();
    } else if (btnHand->isChecked()) {
        dragging_ = true;
        dragStart_ = point;
    }
}

void TFrmPPrnPrev::pageMoved(QPoint point) {
    // Example: pressed at area y 100 and moved up 10 pixels, the view scrolls down by 10, which
    // puts area y 100 back under the cursor. dragStart_ stays the page point held by the hand.
    if (dragging_) Prn->SetScrollPosition(Prn->ScrollPosition() + dragStart_ - point);
}

void TFrmPPrnPrev::pageReleased() {
    dragging_ = false;
}

// ----- Keys.

void TFrmPPrnPrev::keyPressEvent(QKeyEvent* event) {
    // Up and Down jump to the top or bottom of the page, except when the zoom list has the focus,
    // where the list handles them.
    const bool inZoomList = cboZoom->hasFocus() || cboZoom->lineEdit()->hasFocus();
    if ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && !inZoomList &&
        event->modifiers() == Qt::NoModifier) {
        const int bottom = Prn->ScrollRange().height() - Prn->height();
        // When the page is shorter than the control, bottom is negative and the scroll bar clamps
        // it to 0.
        Prn->SetScrollPosition(QPoint(Prn->ScrollPosition().x(), event->key() == Qt::Key_Down ? bottom : 0));
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrmPPrnPrev::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the zoom field applies the typed zoom and is consumed, so the dialog's default
    // button does not also act on it.
    if (watched == cboZoom->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ZoomListEntered();
            return true;
        }
    }
    // A left press on the page label opens the jump-to-page box.
    if (watched == lblPageN && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblPageNLeftClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ----- Printing.

void TFrmPPrnPrev::PrintAndClose() {
    TPrnPrinter* printer = Printer();
    if (!printer) return;
    // After a job or a cancel (the cancel is reported first), the window closes. A failure throws
    // past accept, so the window stays open behind the error box.
    handled([&] {
        if (!PrintWithProgress(*printer, this)) {
            ShowPrintMessage(this, QMessageBox::Information, "You cancelled printing.");
        }
        accept();
    });
}

void TFrmPPrnPrev::PrintQuietly() {
    TPrnPrinter* printer = Printer();
    if (!printer) return;
    // The same job as PrintAndClose, but with no message on cancel, and the window stays open.
    handled([&] { PrintWithProgress(*printer, this); });
}

void TFrmPPrnPrev::PrinterSetup() {
    TPrnPrinter* printer = Printer();
    if (!printer) return;
    // The set-up dialog offers the pages from the one shown to the last.
    handled([&] { RunPrintSetup(*printer, printer->GetPageNumber(), this); });
}

// ----- Documents and e-mail.

void TFrmPPrnPrev::SaveAs(int outputMethod) {
    TPrnPrinter* printer = Printer();
    if (!printer) return;
    handled([&] {
        TFrmPrnRDFProp properties(this);
        // Proposes a name in the temp folder, built from the printer's title; the output method
        // chosen in the dialog decides between a file and an e-mail.
        properties.SetFileName(ProposedDocumentName(GetTempFolder(), printer->GetTitle()));
        properties.SetDocumentTitle(printer->GetTitle());
        properties.SetOutputMethod(outputMethod);
        properties.exec();
        // An empty output file means the dialog was left without one, and nothing is written.
        if (properties.OutputFile().empty()) return;
        WriteReportDocument(*printer, properties.OutputFile(), properties.Properties());
        // omFile stops after writing. The other methods mail the written file, adding the viewer
        // for omEmailWithViewer.
        if (properties.OutputMethod() == TFrmPrnRDFProp::omFile) return;
        const TErrorOK sent = SendReportMail(properties.OutputFile(),
                                             properties.OutputMethod() == TFrmPrnRDFProp::omEmailWithViewer);
        // A mail failure comes back as text rather than as an exception, so it is shown here as a
        // warning.
        if (!sent.ErrorText.empty()) {
            ShowPrintMessage(this, QMessageBox::Warning, QString::fromStdString(sent.ErrorText));
        }
    });
}

void TFrmPPrnPrev::EmailReport() {
    // Email is Save As with the e-mail output method preselected.
    SaveAs(TFrmPrnRDFProp::omEmail);
}

void TFrmPPrnPrev::RDFAskForKey(TReportDocFormat&, std::string& key) {
    // Asked for every page: the password given for the first one serves the rest.
    if (!key.empty()) return;
    QString password;
    // Cancelling throws OpeningAbandoned, which handled drops, so reading stops without an error
    // box.
    if (!PasswordBox("Security", "Please enter password.", password, this)) throw OpeningAbandoned();
    key = password.toStdString();
}

void TFrmPPrnPrev::OpenDocument() {
    TPrnPrinter* printer = Printer();
    if (!printer) return;
    // Repaints are held while the contents are cleared and read. EndUpdate comes after handled, so
    // the lock is released even when reading fails.
    Prn->BeginUpdate();
    handled([&] {
        // The contents are cleared before the file is asked for, so even a cancelled Open leaves
        // the preview empty.
        printer->ClearContents();
        const QString file = QFileDialog::getOpenFileName(this, "Open", QString(), kDocumentFilter);
        if (file.isEmpty()) return;
        TReportDocFormat document;
        document.SetFileName(file.toStdString());
        document.SetOnAskForKey(
            [this](TReportDocFormat& sender, std::string& key) { RDFAskForKey(sender, key); });
        ReadReportDocument(document, *printer);
    });
    Prn->EndUpdate();
    // Also after a failure: the label then says that no page is left.
    refreshPageAndZoom();
}

void ShowPrintPreview(TPrnPrinter& printer, QWidget* parent) {
    TFrmPPrnPrev preview(parent);
    // The printer is linked only for the run of exec and unlinked afterwards, so the control keeps
    // no callbacks on the caller's printer once the window closes.
    preview.Prn->SetPrnPrinter(&printer);
    preview.exec();
    preview.Prn->SetPrnPrinter(nullptr);
}

}  // namespace tw
