#pragma once

#include <QDialog>
#include <atomic>
#include <string>
#include <thread>

#include "popups/stretchpad/core/voice_source.h"
#include "popups/stretchpad/core/web_download.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tw {

// The small dialog that fetches a missing feature while the user waits: it
// downloads the cabinet from its source into TargetFile on a thread of its own,
// showing the progress and offering Cancel, then unpacks it next to it and deletes
// it; the program folder's copy is unpacked where it is and kept. It closes by
// itself once the files are in place; when they cannot be had it says why, naming
// where they were to come from, and closes when the person has read it.
class TFrmInstallOnDemand : public QDialog {
    Q_OBJECT

  public:
    TFrmInstallOnDemand(QWidget* parent, VoiceSource source, std::string targetFile);
    // Waits for the download thread, which is told to stop first.
    ~TFrmInstallOnDemand() override;

    // True once Cancel was pressed (or the dialog closed by its title bar) while
    // the download ran.
    bool cancelled() const { return cancelled_; }
    // The cabinet was unpacked.
    bool extracted() const { return extracted_; }
    // The files could not be had: the dialog tells why.
    bool failed() const { return failed_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void btn1Click();
    void startDownload();
    void downloadProgress(const DownloadProgress& progress);
    void downloadTerminated(const DownloadOutcome& outcome);
    void wmStartExtract();
    void extractProgress(const std::string& fileName, int maximum, int position);
    void showProgress(int64_t position, int64_t maximum);
    // Heading and Cause are sentences without their full stop.
    void showFailure(const std::string& heading, const std::string& cause);

    VoiceSource source_;
    std::string targetFile_;
    std::atomic<bool> cancel_ = false;
    bool cancelled_ = false;
    bool extracted_ = false;
    bool failed_ = false;
    bool started_ = false;
    bool finished_ = false;
    std::thread download_;

    QLabel* label1_ = nullptr;
    QLabel* lblDownStatus_ = nullptr;
    QProgressBar* prog_ = nullptr;
    QPushButton* btn1_ = nullptr;
};

// Installs the voice cabinet from Source into TargetFile's folder (made first when
// missing, and taken away again when nothing came into it) with the dialog above,
// shown modally over Parent. False only when the user cancelled; a failed download
// or unpacking also gives true.
bool InstallOnDemand(QWidget* parent, const VoiceSource& source, const std::string& targetFile);

}  // namespace tw
