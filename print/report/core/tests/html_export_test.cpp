// HTML escaping and the names of HTML part files.
#include "print/report/core/html_export.h"

#include <gmock/gmock.h>

namespace tw {
namespace {

// Spaces become &nbsp;. Characters with a named entity get the name, and others get a numeric
// reference to their code point. Each byte that is not valid UTF-8 becomes &#65533;, while single
// quotes stay as they are.
TEST(HtmlExportTest, EscapingGivesEntitiesAndReferences) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"a<b", "a&lt;b"},
        {"a b", "a&nbsp;b"},
        {"\"Tom & Jerry\"", "&quot;Tom&nbsp;&amp;&nbsp;Jerry&quot;"},
        {"x>y", "x&gt;y"},
        {"caf\xC3\xA9 \xC3\x87"
         "a \xC3\x80 \xC2\xA9",
         "caf&eacute;&nbsp;&Ccedil;a&nbsp;&Agrave;&nbsp;&copy;"},
        {"\xC3\xBC\xC3\x9C\xC3\xAB\xC3\xAF", "&uuml;&Uuml;&euml;&iuml;"},
        {"Stra\xC3\x9F"
         "e",
         "Stra&#223;e"},  // no name here: a reference
        {"\xE2\x82\xAC"
         "5",
         "&#8364;5"},                                      // the euro sign
        {"\xF0\x9F\x98\x80", "&#128512;"},                 // beyond the basic plane
        {"bad \xFF byte", "bad&nbsp;&#65533;&nbsp;byte"},  // not UTF-8
        {"cut \xC3", "cut&nbsp;&#65533;"},
        {"\xE0\x80\xAF", "&#65533;&#65533;&#65533;"},  // an overlong form
        {"'plain'", "'plain'"},
        {"", ""},
    };
    for (const auto& each : cases)
        EXPECT_EQ(HtmlEscape(each.text), each.escaped) << each.text;
}

// A part name puts -page before the extension and cuts the stem at its first hyphen; hyphens and
// dots in folder names are ignored. Page 0 is named as page 1, and an existing -1 suffix is
// replaced.
TEST(HtmlExportTest, PartNames) {
    const struct {
        const char* fileName;
        int page;
        const char* part;
    } cases[] = {
        {"rep.htm", 1, "rep-1.htm"},
        {"rep.htm", 2, "rep-2.htm"},
        {"my-rep.htm", 1, "my-1.htm"},
        {"/data/my-reports/week.htm", 3, "/data/my-reports/week-3.htm"},
        {"/data/my-reports/my-rep.htm", 1, "/data/my-reports/my-1.htm"},
        {"/data/v1.2/report", 1, "/data/v1.2/report-1"},
        {"week.data.htm", 1, "week.data-1.htm"},
        {"rep.htm", 0, "rep-1.htm"},
        {"/tmp/rpttmp-1.htm", 2, "/tmp/rpttmp-2.htm"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(MakePartFileName(each.fileName, each.page), each.part) << each.fileName << " " << each.page;
}

}  // namespace
}  // namespace tw
