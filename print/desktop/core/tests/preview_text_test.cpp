// What the preview window reads from and proposes to the user: typed zooms, the
// zoom tool's steps, document and PDF file names.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "print/desktop/core/document_names.h"
#include "print/desktop/core/preview_zoom.h"

namespace tw {
namespace {

TEST(PreviewTextTest, ATypedZoomIsAWholeNumberWithOrWithoutPercent) {
    struct Case {
        const char* text;
        std::optional<unsigned> zoom;
    };
    // Numbers that parse but lie outside the limits are clamped ("0" to 1, "5000" to 1000); the
    // twenty-digit case overflows long long and gives nothing.
    const Case cases[] = {
        {"135", 135u},
        {"135%", 135u},
        {" 135 % ", 135u},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"%", std::nullopt},
        {"12.5", std::nullopt},
        {"135%%", std::nullopt},
        {"0", 1u},
        {"5000", 1000u},
        {"-20", 1u},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseZoomText(c.text), c.zoom);
    }
    // The formatted text is one that ParseZoomText accepts back.
    EXPECT_EQ(ZoomText(135), "135%");
}

TEST(PreviewTextTest, TheZoomToolStepsByTenWithinItsLimits) {
    struct Case {
        unsigned zoom;
        bool in;
        unsigned result;
    };
    // Stepping in from 240 reaches exactly 250, the top; stepping out from 11 lands on 1, since
    // only the starting zoom must exceed 10.
    const Case cases[] = {
        {60, true, 70},  {240, true, 250}, {250, true, 250}, {600, true, 600},
        {60, false, 50}, {20, false, 10},  {11, false, 1},   {10, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.zoom) + (c.in ? " in" : " out"));
        EXPECT_EQ(ZoomToolStep(c.zoom, c.in), c.result);
    }
}

TEST(PreviewTextTest, TheProposedDocumentNameKeepsEightSafeCharactersOfTheTitle) {
    struct Case {
        const char* title;
        const char* name;
    };
    // The title is filtered first, then cut to eight characters: "Q1 report: (draft)" loses its
    // spaces, colon and brackets to become "Q1reportdraft", then "Q1report". When nothing is left,
    // the name is "document".
    const Case cases[] = {
        {"Q1 report: (draft)", "Q1report.rdf"},
        {"Weekly", "Weekly.rdf"},
        {"{a}[b]!@#$%^~?*'\"c", "abc.rdf"},
        {"../../etc/passwd", "....etcp.rdf"},  // no path separator survives
        {"a\\b\tc\nd", "abcd.rdf"},
        {"Übersicht März", "Übersich.rdf"},  // characters, not bytes
        {"", "document.rdf"},
        {" ( ) ", "document.rdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(ProposedDocumentName("/tmp/", c.title), std::string("/tmp/") + c.name);
    }
    // A folder without a trailing slash gets one.
    EXPECT_EQ(ProposedDocumentName("/var/tmp", "Weekly"), "/var/tmp/Weekly.rdf");
}

TEST(PreviewTextTest, TheProposedPdfNameKeepsTheTitleWithoutPathCharacters) {
    struct Case {
        const char* title;
        const char* name;
    };
    // Unlike the document name, the PDF name keeps spaces and commas and is not shortened; a title
    // of only dots or spaces falls back to "report".
    const Case cases[] = {
        {"Break analysis, March", "Break analysis, March.pdf"},
        {"a/b\\c", "abc.pdf"},
        {"..", "report.pdf"},
        {"  ", "report.pdf"},
        {"", "report.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The folder is given without a trailing slash, and the expected path has one added.
        EXPECT_EQ(ProposedPdfName("/home/u/Documents", c.title), std::string("/home/u/Documents/") + c.name);
    }
}

TEST(PreviewTextTest, AnExtensionIsReplacedOrAdded) {
    struct Case {
        const char* name;
        const char* result;
    };
    // Only the last extension of the file name is replaced; a dot in a folder or at the start of a
    // name is no extension.
    const Case cases[] = {
        {"report", "report.rdf"},
        {"report.txt", "report.rdf"},
        {"report.rdf", "report.rdf"},
        {"archive.tar.gz", "archive.tar.rdf"},
        {"/data/v1.2/report", "/data/v1.2/report.rdf"},
        {"/data/.hidden", "/data/.hidden.rdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithExtension(c.name, ".rdf"), c.result);
    }
}

}  // namespace
}  // namespace tw
