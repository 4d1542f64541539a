#pragma once

#include <QByteArray>
#include <optional>
#include <string>
#include <vector>

#include "print/report/core/report_front_end.h"

namespace tw {

// A report run's desktop for tests: the options dialog answers with Choice and
// ExportTo (standing in for what the user set there), and every call is written
// down: "options", "preview", "print", "info <text>", "open <file>",
// "mail <file>" and "mail+viewer <file>". The preview keeps the pages it was
// shown.
class RecordingFrontEnd : public ReportFrontEnd {
  public:
    OutputChoice ShowOptions(TPrnReport& report) override;
    void ShowPreview(TPrnReport& report) override;
    bool Print(TPrnReport& report) override;
    void ShowInformation(const std::string& text) override;
    void OpenFile(const std::string& fileName) override;
    void SendMail(const std::string& fileName, bool withViewer) override;

    int choice = 0;
    std::optional<OutputChoice::Export> exportTo;
    bool printed = true;  // what Print answers; false: the user cancelled
    std::vector<std::string> calls;
    std::vector<QByteArray> previewedPages;
};

}  // namespace tw
