/*
 * Checks how ExtractXMLValue picks an element out of a settings document: by field name, else by
 * component name, compared without case. Text is unescaped, an element with children gives its
 * markup, and missing or unparseable input gives an empty string. The second test pins the search
 * order: shallower elements win over deeper ones whatever their document order, and document order
 * settles a tie within one level. ExtractMemberValue is checked to look only beneath the group it
 * is given.
 */
#include "console/settingsdoc/xml_value.h"

#include <gtest/gtest.h>

#include "console/settingsdoc/default_document.h"

namespace tw {
namespace {

TEST(ExtractXMLValue, FindsTheControlsElement) {
    const std::string document =
        "<Root><MPCycleLength>5</MPCycleLength><Group><Member>m</Member><Deep><Leaf>x</Leaf></Deep></Group>"
        "<Quote>a &amp; b &lt;c&gt;</Quote><Grouped><A>1</A></Grouped><Blank></Blank></Root>";
    // The field name is tried first. "Quote" is found only because "Absent" does not exist.
    const struct {
        const char* what;
        const char* component;
        const char* field;
        std::string xml;
        const char* expected;
    } cases[] = {
        {"by field name", "ChkX", "MPCycleLength", document, "5"},
        {"names compared without case", "ChkX", "mpcyclelength", document, "5"},
        {"the component name when the field is missing", "Quote", "Absent", document, "a & b <c>"},
        {"nested elements are found too", "ChkX", "Leaf", document, "x"},
        {"an element with children gives its markup", "ChkX", "Grouped", document,
         "<Grouped><A>1</A></Grouped>"},
        {"neither name", "Nope", "Absent", document, ""},
        {"an empty element", "ChkX", "Blank", document, ""},
        {"a fragment is read inside a wrapper", "ChkX", "B", "<A>1</A><B>2</B>", "2"},
        {"a fragment after a declaration", "ChkX", "B", "<?xml version=\"1.0\"?><A>1</A><B>2</B>", "2"},
        {"a whole document with a declaration", "ChkX", "MPCycleLength",
         "<?xml version=\"1.0\"?>\r\n<Root><MPCycleLength>9</MPCycleLength></Root>\r\n", "9"},
        {"empty text", "ChkX", "MPCycleLength", "", ""},
        {"text that does not parse", "ChkX", "MPCycleLength", "<Root><MPCycleLength>5</Root>", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractXMLValue(c.component, c.field, c.xml), c.expected) << c.what;
}

// A setting of Root must never be read from a permission group that has a member
// of the same name, even when the group comes first.
TEST(ExtractXMLValue, TakesTheShallowestElementBeforeDocumentOrder) {
    const std::string document =
        "<Root><EBPermissions><DescExAudibly>0</DescExAudibly></EBPermissions><DescExAudibly>-1</"
        "DescExAudibly>"
        "</Root>";
    EXPECT_EQ(ExtractXMLValue("ChkAudDesc", "DescExAudibly", document), "-1");
    // The default settings text has the same shape, so its top-level DescExAudibly wins as well.
    EXPECT_EQ(ExtractXMLValue("ChkAudDesc", "DescExAudibly", DefaultSettingsText()), "-1");
    // Without a top-level element the member is the only one there is.
    EXPECT_EQ(ExtractXMLValue("ChkAudDesc", "DescExAudibly",
                              "<Root><EBPermissions><DescExAudibly>0</DescExAudibly></EBPermissions></Root>"),
              "0");
    // Within a level, document order decides.
    EXPECT_EQ(ExtractXMLValue("C", "X", "<Root><G><X>deep</X></G><X>first</X><X>second</X></Root>"), "first");
}

// Names match without case. A member sharing the group's own name is found below the group, not as
// the group itself. Empty group text gives an empty string.
TEST(ExtractMemberValue, LooksOnlyBelowTheGroup) {
    const std::string group = "<Exercises><Wrist>-1</Wrist><Exercises>inner</Exercises></Exercises>";
    EXPECT_EQ(ExtractMemberValue(group, "wrist"), "-1");
    EXPECT_EQ(ExtractMemberValue(group, "Exercises"), "inner");
    EXPECT_EQ(ExtractMemberValue(group, "Chin"), "");
    EXPECT_EQ(ExtractMemberValue("", "Chin"), "");
}

}  // namespace
}  // namespace tw
