/*
 * Checks the report text helpers by calling them and comparing results. JoinLines ends each line
 * with a newline and SplitLines undoes it. THeaderList keeps name=value lines in first-insertion
 * order, matching names without case. ComposeDiagnosticReport places the notes between header and
 * results.
 */
#include "reporter/sysnote/core/report_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lib/strings.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

TEST(ReportText, JoinLinesEndsEveryLine) {
    EXPECT_EQ(JoinLines({}), "");
    // Three lines give three newlines, the empty middle one as a bare newline, so the last line is
    // also terminated.
    EXPECT_EQ(JoinLines({"a", "", "b"}), "a\n\nb\n");
    EXPECT_EQ(SplitLines(JoinLines({"a", "", "b"})), Lines({"a", "", "b"}));
}

TEST(HeaderList, ValuesAreSetInPlaceRemovedWhenEmptyAndNamedWithoutCase) {
    THeaderList header;
    header.Add("Report Date", "1/2/2024");
    header.Add("Registered Organization", "");
    header.SetValue("Name", "Ann");
    header.SetValue("Company", "Acme");
    // The differently cased "name" overwrites the existing Name entry in its place rather than
    // appending a fifth line, as the next expectation shows.
    header.SetValue("name", "Ann Lee");
    EXPECT_THAT(header.Lines(), ElementsAre("Report Date=1/2/2024",
                                            "Registered Organization=", "Name=Ann Lee", "Company=Acme"));
    EXPECT_EQ(header.Value("NAME"), "Ann Lee");
    // An empty value removes an existing entry, yet Add with an empty value keeps its line, as
    // Registered Organization shows; Phone was never present, so it adds nothing.
    header.SetValue("Name", "");
    header.SetValue("Phone", "");
    EXPECT_THAT(header.Lines(),
                ElementsAre("Report Date=1/2/2024", "Registered Organization=", "Company=Acme"));
    EXPECT_EQ(header.Value("Name"), "");
}

TEST(HeaderList, AValueNeverStartsALineOfItsOwn) {
    THeaderList header;
    // Line breaks inside a value become spaces, so a value cannot produce a separate header line
    // such as IsServer.
    header.SetValue("Name", "Ann\nIsServer=True\r");
    EXPECT_THAT(header.Lines(), ElementsAre("Name=Ann IsServer=True "));
}

TEST(HeaderList, LoadFromTextSplitsAtTheFirstEqualsSign) {
    THeaderList header;
    header.SetValue("Stale", "x");
    // Loading drops the earlier entries (Stale reads empty afterwards), accepts both CRLF and LF
    // endings and splits only at the first '=', so Name keeps "Ann=B".
    header.LoadFromText("Name=Ann=B\r\nno equals sign\nEmail=\nPhone=123");
    EXPECT_EQ(header.Value("Name"), "Ann=B");
    EXPECT_EQ(header.Value("Email"), "");
    EXPECT_EQ(header.Value("Phone"), "123");
    EXPECT_EQ(header.Value("Stale"), "");
}

TEST(ComposeDiagnosticReport, NotesComeBetweenHeaderAndResults) {
    const Lines header = {"Report User=ann"};
    const Lines results = {"", "AppPath=/opt/suite/"};
    const Lines sections = {"", "", std::string(71, '-')};
    const struct {
        std::string notes;
        Lines expected;
    } cases[] = {
        {"", {"Report User=ann", "", "AppPath=/opt/suite/", "", "", std::string(71, '-')}},
        {"It stopped\nafter lunch",
         {"Report User=ann", "Notes=It stopped", "after lunch", "", "AppPath=/opt/suite/", "", "",
          std::string(71, '-')}},
        {"\n", {"Report User=ann", "Notes=", "", "AppPath=/opt/suite/", "", "", std::string(71, '-')}},
    };
    // Notes are split into lines, with the first prefixed by "Notes="; a lone newline gives just
    // "Notes=", empty notes add no line, and the gap before the results comes from their own
    // leading empty line.
    for (const auto& c : cases)
        EXPECT_EQ(ComposeDiagnosticReport(header, c.notes, results, sections), c.expected) << c.notes;
}

}  // namespace
}  // namespace tw
