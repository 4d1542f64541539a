/*
 * Tells whether a run's options send it to an export file, and which extension a made-up export
 * file name gets.
 */
#include "print/report/core/file_options.h"

namespace tw {

bool IsFileExport(const TFileOptions& options) {
    const bool toFile =
        options.FileOutput == foEmail || options.FileOutput == foFile || options.FileOutput == foView;
    // Report document formats build pages even when they go to a file.
    return toFile && options.FileFormat != ffRDF && options.FileFormat != ffRDFView;
}

const char* ExportExtension(TFileFormat format) {
    switch (format) {
        case ffCSV:
            return ".csv";
        case ffHTML:
            return ".htm";
        case ffExcel:
            return ".xlsx";
        default:
            return ".txt";
    }
}

}  // namespace tw
