/*
 * Tests GatheredDocument and MergeSettings, which wrap a page's fragments in a Root and fold them
 * into the stored document. A matching element is found by name regardless of letter case and
 * updated where it stands, and only the first of two equal names changes. Missing elements are
 * appended at the end of their parent, nested groups are merged one level down, and everything
 * else, declarations and comments included, is kept. Output ends in CR LF, and a text that fails
 * to parse gives a reason instead of a document.
 */
#include "console/settingsdoc/settings_merge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/settingsdoc/default_document.h"
#include "console/settingsdoc/xml_value.h"
#include "lib/addin_settings.h"
#include "lib/xml_text.h"

namespace tw {
namespace {

using ::testing::HasSubstr;

// A failed merge becomes a failed expectation plus an empty string, so the caller's comparison
// fails as well.
std::string merged(const std::vector<std::string>& fragments, std::string_view stored) {
    std::string error;
    const std::optional<std::string> text =
        MergeSettings(GatheredDocument(fragments), stored, "10207.xml", &error);
    EXPECT_TRUE(text) << error;
    return text.value_or("");
}

TEST(GatheredDocument, PutsEachFragmentOnALineInsideRoot) {
    // Every fragment, even an empty one, gets a CR LF line of its own, which gives the blank line
    // in the middle.
    EXPECT_EQ(GatheredDocument({"<A>1</A>", ""}), "<Root>\r\n<A>1</A>\r\n\r\n</Root>\r\n");
}

TEST(MergeSettings, UpdatesInPlaceAppendsWhatIsMissingAndKeepsTheRest) {
    const struct {
        const char* what;
        std::vector<std::string> fragments;
        std::string_view stored;
        std::string_view expected;
    } cases[] = {
        {"nothing gathered", {}, "<Root><A>1</A></Root>", "<Root><A>1</A></Root>\r\n"},
        {"an element in another letter case is updated where it stands",
         {"<MPCycleLength>7</MPCycleLength>"},
         "<Root><First>x</First><mpcyclelength>5</mpcyclelength><Last>y</Last></Root>",
         "<Root><First>x</First><mpcyclelength>7</mpcyclelength><Last>y</Last></Root>\r\n"},
        {"a missing element is appended at the end",
         {"<DescExAudibly>0</DescExAudibly>"},
         "<Root><A>1</A><EBPermissions><DescExAudibly>-1</DescExAudibly></EBPermissions></Root>",
         "<Root><A>1</A><EBPermissions><DescExAudibly>-1</DescExAudibly></EBPermissions>"
         "<DescExAudibly>0</DescExAudibly></Root>\r\n"},
        {"only the first of two equal names",
         {"<A>new</A>"},
         "<Root><A>old</A><A>other</A></Root>",
         "<Root><A>new</A><A>other</A></Root>\r\n"},
        {"members of a nested fragment are merged one level down",
         {"<Exercises><Wrist>0</Wrist><Neck>-1</Neck></Exercises>"},
         "<Root><Exercises><wrist>-1</wrist><Chin>-1</Chin></Exercises></Root>",
         "<Root><Exercises><wrist>0</wrist><Chin>-1</Chin><Neck>-1</Neck></Exercises></Root>\r\n"},
        {"an emptied value",
         {"<MPQuotesFile></MPQuotesFile>"},
         "<Root><MPQuotesFile>Wisdom</MPQuotesFile></Root>",
         "<Root><MPQuotesFile></MPQuotesFile></Root>\r\n"},
        {"a declaration and comments keep lines of their own",
         {"<A>2</A>"},
         "<?xml version=\"1.0\"?>\n<!-- user settings -->\n<Root>\n  <A>1</A>\n  <!-- kept -->\n</Root>\n",
         "<?xml version=\"1.0\"?>\r\n<!-- user settings -->\r\n<Root><A>2</A><!-- kept --></Root>\r\n"},
        {"markup characters are escaped",
         {XmlElementText("MPQuotesFile", "Tom & Jerry <2>")},
         "<Root><MPQuotesFile>Wisdom</MPQuotesFile></Root>",
         "<Root><MPQuotesFile>Tom &amp; Jerry &lt;2&gt;</MPQuotesFile></Root>\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(merged(c.fragments, c.stored), c.expected) << c.what;
}

TEST(MergeSettings, LeavesThePermissionGroupsOfTheDefaultDocumentAlone) {
    // Flat fragments match only top-level names: MPEnabled updates the root element, not the one
    // in MPPermissions, and DescExAudibly updates the root element though EBPermissions holds one
    // earlier in the text.
    const std::string text =
        merged({"<MPEnabled>0</MPEnabled>", "<UseEBSound>0</UseEBSound>", "<DescExAudibly>0</DescExAudibly>"},
               DefaultSettingsText());
    TClientAddInSettings view;
    ASSERT_TRUE(view.LoadFromXml(text));
    EXPECT_EQ(view.GetValue("MPEnabled"), "0");
    EXPECT_EQ(view.GetValue("MPPermissions.MPEnabled"), "0");
    EXPECT_EQ(view.GetValue("EBPermissions.DescExAudibly"), "-1");
    EXPECT_EQ(view.GetValue("DescExAudibly"), "0");
    // Nothing else moved: the edits are the only differences from the default line.
    std::string expected = DefaultSettingsText();
    for (const auto& [from, to] :
         {std::pair{"<MPEnabled>-1</MPEnabled>", "<MPEnabled>0</MPEnabled>"},
          {"<UseEBSound>-1</UseEBSound>", "<UseEBSound>0</UseEBSound>"},
          {"</EBPermissions><BRSettingsDisplay>1</BRSettingsDisplay><DescExAudibly>-1<",
           "</EBPermissions><BRSettingsDisplay>1</BRSettingsDisplay><DescExAudibly>0<"}})
        expected.replace(expected.find(from), std::string_view(from).size(), to);
    EXPECT_EQ(text, expected + "\r\n");
}

TEST(MergeSettings, AValueWithMarkupCharactersReadsBackUnchanged) {
    const std::string value = "Q&A <notes> \"1\" & 'more'";
    const std::string text = merged({XmlElementText("MPQuotesFile", value)}, DefaultSettingsText());
    EXPECT_EQ(ExtractXMLValue("MPQuotesFile", "MPQuotesFile", text), value);
    // Merging the same value into its own result gives the same text, so an escaped value is not
    // escaped a second time.
    EXPECT_EQ(merged({XmlElementText("MPQuotesFile", value)}, text), text);
}

TEST(MergeSettings, FailsWithTheReasonWhenATextDoesNotParse) {
    const struct {
        const char* what;
        std::string gathered;
        std::string_view stored;
        const char* reason;
    } cases[] = {
        {"an empty stored document", GatheredDocument({}), "", "10207.xml: no root element found"},
        {"a stored document without a root", GatheredDocument({}), "<!-- nothing -->",
         "10207.xml: no root element found"},
        {"a broken stored document", GatheredDocument({}), "<Root><A></Root>", "10207.xml: malformed XML"},
        {"an unescaped gathered value", GatheredDocument({"<A>1 < 2</A>"}), "<Root/>", "the page's controls"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(MergeSettings(c.gathered, c.stored, "10207.xml", &error)) << c.what;
        EXPECT_THAT(error, HasSubstr(c.reason)) << c.what;
    }
}

}  // namespace
}  // namespace tw
