#pragma once

#include <QDialog>
#include <QPoint>
#include <functional>
#include <string>

class QButtonGroup;
class QComboBox;
class QLabel;
class QStatusBar;
class QTimer;
class QToolButton;
class QPushButton;

namespace tw {

class TPrnPrinter;
class TPrnPrintPreview;
class TReportDocFormat;

// The "Print Preview" window: a printer's pages in the preview control, paging,
// zoom (the list, fitting, the zoom tool) and panning (the hand tool), printing
// and print set-up, saving the report as a report document file, sending it by
// e-mail, and opening a stored document. The owner attaches its printer to the
// preview control (Prn) and shows the window modally; ShowPrintPreview does both.
//
// The handlers are public so that an owner (or a test) can drive the window as
// its controls do.
class TFrmPPrnPrev : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmPPrnPrev(QWidget* parent = nullptr);
    ~TFrmPPrnPrev() override;

    TPrnPrintPreview* Prn;
    QToolButton* btnPrint;
    QToolButton* btnSetup;
    QToolButton* btnZoom;
    QToolButton* btnHand;
    QToolButton* btnEmail;
    QToolButton* btnPrevious;
    QLabel* lblPageN;
    QToolButton* btnNext;
    QComboBox* cboZoom;
    QPushButton* btnClose;
    QStatusBar* StatusBar;
    QTimer* ZoomTimer;

    TPrnPrinter* Printer() const;

    void NextPage();
    void PreviousPage();
    // A click on the page label: asks for a page number and goes there.
    void lblPageNLeftClick();
    // A choice in the zoom list, by its index.
    void ZoomListChosen(int index);
    // Enter in the zoom list: its text (with or without "%") as the zoom.
    void ZoomListEntered();
    // The zoom timer: shows the zoom the preview reached in the list.
    void ZoomTimerTick();
    // The print button: prints, says so when the job was cancelled, and closes.
    void PrintAndClose();
    // Ctrl+P: prints, whatever becomes of it.
    void PrintQuietly();
    void PrinterSetup();
    // Save As, with the dialog's output method preset (0 file, 1 e-mail, 2 e-mail
    // with the viewer's installer).
    void SaveAs(int outputMethod = 0);
    void EmailReport();
    void OpenDocument();
    // The document reader's request for a password: asks for it in the password
    // box; a cancelled box abandons the opening.
    void RDFAskForKey(TReportDocFormat& sender, std::string& key);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildToolBar(QWidget* bar);
    void refreshPageAndZoom();
    void showPageLabel();
    void zoomChanged();
    void chooseTool();
    void pagePressed(Qt::MouseButton button, QPoint point);
    void pageMoved(QPoint point);
    void pageReleased();
    void handled(const std::function<void()>& action);

    QButtonGroup* tools_;
    bool dragging_ = false;
    QPoint dragStart_;
};

// Shows Printer's pages in a preview window, modally, and lets go of the printer
// when it closes.
void ShowPrintPreview(TPrnPrinter& printer, QWidget* parent = nullptr);

}  // namespace tw
