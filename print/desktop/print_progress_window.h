#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "print/engine/print_progress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tw {

class TPrnPrinter;

// The "Print Progress" window: what is being sent, which page, a bar over the
// sheets of the job, and Cancel.
class TFrmPPrnProgress : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmPPrnProgress(QWidget* parent = nullptr);

    // The window without Cancel, its client area shortened to match.
    void HideCancel();

    QLabel* lblStatus;
    QLabel* lblPageNumber;
    QProgressBar* ProgBar;
    QPushButton* btnCancel;
    std::function<void()> OnCancel;

  protected:
    // Esc, like the Cancel button, asks the job to stop; the window stays until the
    // job ends.
    void reject() override;
};

// Shows a printer's print jobs in a progress window, made when a job starts and
// freed when it ends; Cancel stops the job before its next sheet. While it exists
// the printer reports to it (ProgressView).
class PrintProgressWindow : public PrintProgressView {
  public:
    explicit PrintProgressWindow(TPrnPrinter& printer, QWidget* parent = nullptr);
    ~PrintProgressWindow() override;
    PrintProgressWindow(const PrintProgressWindow&) = delete;
    PrintProgressWindow& operator=(const PrintProgressWindow&) = delete;

    void Show(const PrintProgress& progress) override;
    void Close() override;
    void ProcessEvents() override;

    // The window while a job runs, else none.
    TFrmPPrnProgress* Form() const { return form_; }

  private:
    TPrnPrinter& printer_;
    PrintProgressView* previous_;
    QPointer<QWidget> parent_;
    QPointer<TFrmPPrnProgress> form_;
};

}  // namespace tw
