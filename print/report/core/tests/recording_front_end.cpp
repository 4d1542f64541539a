/*
 * Records a report's requests of the desktop instead of showing anything. Each call is appended to
 * calls as a short word, with its text or file name, so a test can check their order. Options and
 * printing answer with preset values, and the preview keeps each page's bytes.
 */
#include "print/report/core/tests/recording_front_end.h"

#include <QBuffer>

#include "print/report/core/prn_report.h"

namespace tw {

OutputChoice RecordingFrontEnd::ShowOptions(TPrnReport& /*report*/) {
    calls.push_back("options");
    return {choice, exportTo};
}

void RecordingFrontEnd::ShowPreview(TPrnReport& report) {
    calls.push_back("preview");
    previewedPages.clear();
    for (int number = 1; number <= report.GetPageCount(); ++number) {
        QBuffer page;
        page.open(QIODevice::WriteOnly);
        report.SavePageToStream(number, page);
        previewedPages.push_back(page.data());
    }
}

bool RecordingFrontEnd::Print(TPrnReport& /*report*/) {
    calls.push_back("print");
    return printed;
}

void RecordingFrontEnd::ShowInformation(const std::string& text) {
    calls.push_back("info " + text);
}

void RecordingFrontEnd::OpenFile(const std::string& fileName) {
    calls.push_back("open " + fileName);
}

void RecordingFrontEnd::SendMail(const std::string& fileName, bool withViewer) {
    calls.push_back((withViewer ? "mail+viewer " : "mail ") + fileName);
}

}  // namespace tw
