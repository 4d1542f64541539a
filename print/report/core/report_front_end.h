#pragma once

#include <string>

#include "print/report/core/file_options.h"

namespace tw {

class TPrnReport;

// What a report run needs of the desktop: the output options dialog, the preview
// window, printing, messages, the program that opens a written file, and the
// mail program. The desktop's is DesktopReportFrontEnd (print/desktop).
class ReportFrontEnd {
  public:
    virtual ~ReportFrontEnd() = default;

    // The output options dialog over Report, opened as its PrintOpt and
    // DefOptionButton say: the choice, with the export chosen in it if any.
    virtual OutputChoice ShowOptions(TPrnReport& report) = 0;
    // The preview window over Report's pages, modally.
    virtual void ShowPreview(TPrnReport& report) = 0;
    // Prints Report's pages; false when the user cancelled. Failures throw.
    virtual bool Print(TPrnReport& report) = 0;
    virtual void ShowInformation(const std::string& text) = 0;
    // Opens a written file with the program the desktop has for its kind.
    virtual void OpenFile(const std::string& fileName) = 0;
    // Hands a report document to the mail program (with the viewer's installer
    // when asked); its problems are not reported.
    virtual void SendMail(const std::string& fileName, bool withViewer) = 0;
};

// A progress bar that a report shows while it runs.
class ReportProgressBar {
  public:
    virtual ~ReportProgressBar() = default;
    virtual void Show() = 0;
    // Hidden, back at its start.
    virtual void Hide() = 0;
};

}  // namespace tw
