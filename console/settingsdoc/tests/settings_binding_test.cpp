/*
 * Tests SettingsBindingDocument and the TXMLSettings view over it: typed reads and writes of named
 * elements in the root and in the two permission groups. Reads accept both -1/0 style and
 * true/false booleans, while writes put booleans back as true/false and edit each element where it
 * stands. An element not found under its exact name is added empty and then fails to convert, with
 * its name in the error. The static_asserts check, at compile time, the kind each name is bound
 * as.
 */
#include "console/settingsdoc/settings_binding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/settingsdoc/default_document.h"

namespace tw {
namespace {

using ::testing::HasSubstr;
namespace e = element;

// A failed load fails the calling test and shows the error, so a bad fixture names its own cause.
SettingsBindingDocument loaded(std::string_view text) {
    SettingsBindingDocument document;
    std::string error;
    EXPECT_TRUE(document.Load(text, &error)) << error;
    return document;
}

TEST(TXMLSettings, ReadsTheDefaultDocument) {
    SettingsBindingDocument document = loaded(DefaultSettingsText());
    TXMLSettings settings = document.Settings();
    EXPECT_EQ(settings.GetInteger(e::MPCycleLength), 5);
    EXPECT_EQ(settings.GetInteger(e::EBCloseOnCycleEnd), 1);
    EXPECT_EQ(settings.GetBoolean(e::UseMPVisual), true);
    EXPECT_EQ(settings.GetBoolean(e::EBEnforcedBreak), false);
    EXPECT_EQ(settings.GetBoolean(e::BRSettingsDisplay), true);
    EXPECT_EQ(settings.GetText(e::MPReminderStyle), "NoActor");
    EXPECT_EQ(settings.MPPermissions().GetBoolean(e::MPBreakSet), true);
    EXPECT_EQ(settings.MPPermissions().GetBoolean(e::MPEnabled), false);
    EXPECT_EQ(settings.EBPermissions().GetBoolean(e::DescExAudibly), true);
    EXPECT_EQ(document.Text(), DefaultSettingsText() + "\r\n");  // reading changed nothing
}

TEST(TXMLSettings, WritesBooleansAsTrueAndFalseInPlace) {
    SettingsBindingDocument document = loaded(DefaultSettingsText());
    TXMLSettings settings = document.Settings();
    // Booleans are written as true/false, while the untouched values elsewhere keep their -1
    // spelling.
    settings.SetBoolean(e::UseMPVisual, false);
    settings.SetInteger(e::MPCycleLength, 3);
    settings.SetText(e::MPQuotesFile, "Tom & Jerry");
    settings.EBPermissions().SetBoolean(e::EBEnforcedBreak, true);
    std::string expected = DefaultSettingsText();
    // Each replacement changes exactly one element of the default text, so any other difference in
    // the written document fails the comparison; the ampersand comes back escaped.
    for (const auto& [from, to] : {std::pair{"<UseMPVisual>-1<", "<UseMPVisual>false<"},
                                   {"<MPCycleLength>5<", "<MPCycleLength>3<"},
                                   {">Wisdom<", ">Tom &amp; Jerry<"},
                                   {"<EBEnforcedBreak>-1<", "<EBEnforcedBreak>true<"}})
        expected.replace(expected.find(from), std::string_view(from).size(), to);
    // RootXml has no trailing line end, unlike Text().
    EXPECT_EQ(document.RootXml(), expected);
    EXPECT_EQ(settings.GetBoolean(e::UseMPVisual), false);
    EXPECT_EQ(settings.GetText(e::MPQuotesFile), "Tom & Jerry");
}

TEST(TXMLSettings, ReadsBooleansOfEitherSpelling) {
    SettingsBindingDocument document = loaded(
        "<Root><UseMPVisual>TRUE</UseMPVisual><UseMPSound>0</UseMPSound><MPEnabled>7</MPEnabled>"
        "<EBEnabled>yes</EBEnabled></Root>");
    TXMLSettings settings = document.Settings();
    EXPECT_EQ(settings.GetBoolean(e::UseMPVisual), true);
    EXPECT_EQ(settings.GetBoolean(e::UseMPSound), false);
    EXPECT_EQ(settings.GetBoolean(e::MPEnabled), true);
    std::string error;
    // "yes" is no boolean spelling, so the read gives nullopt and the error names the element.
    EXPECT_EQ(settings.GetBoolean(e::EBEnabled, &error), std::nullopt);
    EXPECT_THAT(error, HasSubstr("EBEnabled"));
}

TEST(TXMLSettings, AMissingElementIsCreatedEmptyAndFailsToConvert) {
    SettingsBindingDocument document = loaded("<Root><mpcyclelength>5</mpcyclelength></Root>");
    TXMLSettings settings = document.Settings();
    std::string error;
    EXPECT_EQ(settings.GetInteger(e::MPCycleLength, &error), std::nullopt);  // names are compared exactly
    EXPECT_THAT(error, HasSubstr("MPCycleLength"));
    EXPECT_EQ(settings.MPPermissions().GetBoolean(e::MPBreakSet, &error), std::nullopt);
    EXPECT_THAT(error, HasSubstr("MPBreakSet"));
    // A text read of a missing element gives empty text rather than a failure, though the element
    // is still created.
    EXPECT_EQ(settings.GetText(e::MMPictureType), "");
    // Created elements go at the end of their parent in the order they were asked for, and the
    // nested one inside a newly made MPPermissions group.
    EXPECT_EQ(
        document.Text(),
        "<Root><mpcyclelength>5</mpcyclelength><MPCycleLength></MPCycleLength>"
        "<MPPermissions><MPBreakSet></MPBreakSet></MPPermissions><MMPictureType></MMPictureType></Root>\r\n");
}

TEST(SettingsBindingDocument, RefusesADocumentItCannotBind) {
    SettingsBindingDocument document;
    std::string error;
    EXPECT_FALSE(document.Load("<Root><A></Root>", &error));
    EXPECT_THAT(error, HasSubstr("malformed"));
    EXPECT_FALSE(document.Load("<Settings/>", &error));
    EXPECT_THAT(error, HasSubstr("not Root"));
    // A failed load leaves the document empty.
    EXPECT_EQ(document.Text(), "");
}

// Every bound setting of the layout is reachable with its own kind; the names
// are checked when the program is compiled.
template <const auto& Elements, ElementKind Kind>
constexpr bool boundAs(std::string_view name) {
    // Reports whether the name is bound with the given kind in that table; a name absent from the
    // table gives false.
    for (const ElementSpec& spec : Elements) {
        if (spec.name == name) return spec.kind == Kind;
    }
    return false;
}
static_assert(boundAs<kBoundRootElements, ElementKind::Integer>(e::EBWarningPeriod));
static_assert(boundAs<kBoundRootElements, ElementKind::Boolean>(e::BRSettingsDisplay));
// DescExAudibly is not bound as a boolean at the root, though the same name inside EBPermissions
// is.
static_assert(!boundAs<kBoundRootElements, ElementKind::Boolean>(e::DescExAudibly));
static_assert(!boundAs<kBoundRootElements, ElementKind::Boolean>(e::HideConsoleHelp));
static_assert(boundAs<kEBPermissionsMembers, ElementKind::Boolean>(e::DescExAudibly));

}  // namespace
}  // namespace tw
