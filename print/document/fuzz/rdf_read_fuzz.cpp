// Opens arbitrary bytes as a report document and reads every page. Bad files must
// be refused with the document's or the decoder's error, never crash.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <string>

#include "print/document/lha_compression.h"
#include "print/document/report_doc_format.h"

namespace {

const std::string& documentPath() {
    static const std::string path = QDir::tempPath().toStdString() + "/rdf_read_fuzz.rdf";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile file(QString::fromStdString(documentPath()));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    tw::TReportDocFormat doc;
    doc.SetFileName(documentPath());
    doc.SetKey("fuzz");
    try {
        doc.Open();
        for (int page = 1; page <= doc.PageCount(); ++page) {
            QBuffer buffer;
            buffer.open(QIODevice::ReadWrite);
            doc.ReadPage(page, buffer);
        }
    } catch (const tw::EReportDocError&) {
    } catch (const tw::ECorruptFile&) {
    }
    return 0;
}
