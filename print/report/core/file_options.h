#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "print/engine/colors.h"

namespace tw {

// The format of a report run's output.
enum TFileFormat : uint8_t {
    ffAscii,    // plain text
    ffRDF,      // a report document file
    ffWord,     // no output at all
    ffHTML,     // HTML part files, one per page
    ffRDFView,  // the page document, for the preview only
    ffCSV,
    ffExcel,  // an .xlsx workbook
};

// Where a finished report goes.
enum TFileOutput : uint8_t {
    foEmail,      // the report document, by e-mail
    foFullEmail,  // the report document by e-mail with the viewer's installer
    foFile,
    foView,  // the written file, opened with the program the desktop has for it
    foPrint,
    foNone,
};

// Whether a run starts with the output options dialog.
enum TPrintOpt : uint8_t {
    pShowOptions,
    pDirectPrint,       // no dialog; print
    pShowPreview,       // no dialog; preview
    pShowOptionNoView,  // the dialog without its View button
};

// The options dialog's button that has the focus when it opens.
enum TDefOptionButton : uint8_t { pView, pSetup, pPrint };

// The output of one report run; the end of the run puts them back to a page
// document with no file.
struct TFileOptions {
    std::string FileName;  // for HTML the base name of the part files
    TFileOutput FileOutput = foNone;
    TFileFormat FileFormat = ffRDF;
    TColor HTMLBackgroundColor = 0xFFFFFF;
};

// What the output options dialog gives a run: the user's choice, and an export set
// up there, which takes the place of the run's format, output and file.
struct OutputChoice {
    struct Export {
        TFileFormat format = ffRDF;
        TFileOutput output = foNone;
        std::string file;
    };
    int choice = 0;  // 0 view, 1 print, 2 cancel
    // None: the run keeps the file options its caller set.
    std::optional<Export> exportTo;
};

// True when a run with these options writes an export file (text, CSV, HTML or a
// workbook) as it goes, rather than building pages.
bool IsFileExport(const TFileOptions& options);

// The extension a made-up export file name gets: ".txt", ".csv", ".htm", ".xlsx".
const char* ExportExtension(TFileFormat format);

}  // namespace tw
