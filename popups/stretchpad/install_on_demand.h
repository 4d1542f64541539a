#pragma once

#include <QDialog>
#include <atomic>
#include <string>
#include <thread>

#include "popups/stretchpad/core/web_download.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tw {

// The small dialog that fetches a missing feature while the user waits: it
// downloads URL into TargetFile on a thread of its own, showing the progress and
// offering Cancel, then unpacks the cabinet next to it and deletes it. It closes by
// itself when done, whether or not anything came of it.
class TFrmInstallOnDemand : public QDialog {
    Q_OBJECT

  public:
    TFrmInstallOnDemand(QWidget* parent, std::string url, std::string targetFile);
    // Waits for the download thread, which is told to stop first.
    ~TFrmInstallOnDemand() override;

    // True once Cancel was pressed (or the dialog closed by its title bar).
    bool cancelled() const { return cancelled_; }
    // The cabinet was unpacked.
    bool extracted() const { return extracted_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void btn1Click();
    void downloadProgress(const DownloadProgress& progress);
    void downloadTerminated(const DownloadOutcome& outcome);
    void wmStartExtract();
    void extractProgress(const std::string& fileName, int maximum, int position);
    void showProgress(int64_t position, int64_t maximum);

    std::string url_;
    std::string targetFile_;
    std::atomic<bool> cancel_ = false;
    bool cancelled_ = false;
    bool extracted_ = false;
    bool finished_ = false;
    std::thread download_;

    QLabel* label1_ = nullptr;
    QLabel* lblDownStatus_ = nullptr;
    QProgressBar* prog_ = nullptr;
    QPushButton* btn1_ = nullptr;
};

// Installs the cabinet at URL into TargetFile's folder (made first when missing)
// with the dialog above, shown modally over Parent. False only when the user
// cancelled; a failed download or unpacking also gives true.
bool InstallOnDemand(QWidget* parent, const std::string& url, const std::string& targetFile);

}  // namespace tw
