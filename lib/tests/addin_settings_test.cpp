/*
 * Tests how TClientAddInSettings turns an XML document into key=value lines and answers typed
 * lookups from them. A load from text or from a file either replaces the lines or reports a cause
 * through the error text. A parse or file error keeps the earlier lines, but a document with no
 * root element empties them. The helper loaded fails the test when its text does not load.
 */
#include "lib/addin_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/special_folders.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A failed load is recorded as a test failure with its error text, and the settings are still
// returned.
TClientAddInSettings loaded(std::string_view xml) {
    TClientAddInSettings settings;
    std::string error;
    EXPECT_TRUE(settings.LoadFromXml(xml, &error)) << error;
    return settings;
}

// Text beside child elements and comments are dropped, and a group's members are keyed as group,
// dot, member. Deep keeps an empty value and Deep.Deeper is no key. Keys are looked up without
// regard to letter case.
TEST(TClientAddInSettings, FlattensLeavesAndGroupMembersInDocumentOrder) {
    const TClientAddInSettings settings = loaded(
        "<Root><MPCycleLength>5</MPCycleLength>"
        "<MPPermissions>ignored text<MPEnabled>0</MPEnabled><Deep><Deeper>x</Deeper></Deep></MPPermissions>"
        "<!-- a comment --><Last/></Root>");
    EXPECT_THAT(settings.Lines(),
                ElementsAre("MPCycleLength=5", "MPPermissions.MPEnabled=0", "MPPermissions.Deep=", "Last="));
    EXPECT_EQ(settings.GetInt64("mpcyclelength"), 5);
    EXPECT_FALSE(settings.GetBool("MPPermissions.MPEnabled"));
    EXPECT_EQ(settings.GetValue("MPPermissions.Deep.Deeper"), "");
}

// Values are not trimmed and not split at later '=' signs. Entities and CDATA are decoded, with
// &#233; as its UTF-8 bytes. A missing key gives empty text, and of two elements with one name the
// first wins.
TEST(TClientAddInSettings, KeepsValuesAsWritten) {
    const TClientAddInSettings settings = loaded(
        "<?xml version=\"1.0\"?><Root><Blank> </Blank><Padded>  a  </Padded><Eq>a=b=c</Eq>"
        "<Ent>&lt;&amp;&#233;</Ent><Data><![CDATA[<raw>]]></Data><Twice>first</Twice><Twice>second</Twice></"
        "Root>");
    EXPECT_EQ(settings.GetValue("Blank"), " ");
    EXPECT_EQ(settings.GetValue("Padded"), "  a  ");
    EXPECT_EQ(settings.GetValue("Eq"), "a=b=c");  // everything after the first "="
    EXPECT_EQ(settings.GetValue("Ent"), "<&\xC3\xA9");
    EXPECT_EQ(settings.GetValue("Data"), "<raw>");
    EXPECT_EQ(settings.GetValue("Twice"), "first");
    EXPECT_EQ(settings.GetValue("Missing"), "");
}

// The document declares Latin-1, so the byte E9 must come back as its two-byte UTF-8 form.
TEST(TClientAddInSettings, ReadsALatin1Document) {
    const TClientAddInSettings settings =
        loaded("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Root><Name>caf\xE9</Name></Root>");
    EXPECT_EQ(settings.GetValue("Name"), "caf\xC3\xA9");
}

// GetBool follows IsTrueText with no trimming, so " true" is false and "-1" true. GetInt64 needs
// the whole value to be a number, reads past 32 bits and otherwise gives 0. GetCharValue gives the
// first byte, or NUL when there is none.
TEST(TClientAddInSettings, TypedLookups) {
    const TClientAddInSettings settings = loaded(
        "<Root><LeadingBlank> true</LeadingBlank><Upper>TRUE</Upper><Minus>-1</Minus><Two>2</Two>"
        "<DigitsThenLetters>12abc</DigitsThenLetters><Big>9000000000</Big><Photos>Photos</Photos><Empty/></"
        "Root>");
    EXPECT_FALSE(settings.GetBool("LeadingBlank"));
    EXPECT_TRUE(settings.GetBool("Upper"));
    EXPECT_TRUE(settings.GetBool("Minus"));
    EXPECT_FALSE(settings.GetBool("Two"));
    EXPECT_FALSE(settings.GetBool("Missing"));
    EXPECT_EQ(settings.GetInt64("DigitsThenLetters"), 0);
    EXPECT_EQ(settings.GetInt64("Big"), 9000000000);
    EXPECT_EQ(settings.GetInt64("Minus"), -1);
    EXPECT_EQ(settings.GetInt64("Missing"), 0);
    EXPECT_EQ(settings.GetCharValue("Photos"), 'P');
    EXPECT_EQ(settings.GetCharValue("Empty"), '\0');
    EXPECT_EQ(settings.GetCharValue("Missing"), '\0');
}

// A parse failure leaves the lines of the earlier load, and the error names the byte offset and
// the parser's cause.
TEST(TClientAddInSettings, MalformedXmlIsReportedAndKeepsTheLines) {
    TClientAddInSettings settings = loaded("<Root><A>1</A></Root>");
    std::string error;
    EXPECT_FALSE(settings.LoadFromXml("<Root><A>2</B></Root>", &error));
    EXPECT_THAT(error, HasSubstr("does not parse at byte 12"));
    EXPECT_THAT(error, HasSubstr("mismatch"));
    EXPECT_EQ(settings.GetValue("A"), "1");
}

// Unlike a parse error, a document without a root element clears the lines; an empty root gives no
// lines either.
TEST(TClientAddInSettings, ADocumentWithoutARootEmptiesTheLines) {
    TClientAddInSettings settings = loaded("<Root><A>1</A></Root>");
    std::string error;
    EXPECT_FALSE(settings.LoadFromXml("<!-- nothing -->", &error));
    EXPECT_THAT(error, HasSubstr("no root element"));
    EXPECT_TRUE(settings.Lines().empty());
    EXPECT_TRUE(loaded("<Root/>").Lines().empty());
}

// A missing file and a file that does not parse both fail with the path in the error and keep the
// value loaded before.
TEST(TClientAddInSettings, LoadsAFileAndLeavesTheLinesWhenThereIsNone) {
    const std::string file = platform::tempFolder() + "/10207.xml";
    std::ofstream(file) << "<Root><MPCycleLength>4</MPCycleLength></Root>";
    TClientAddInSettings settings;
    std::string error;
    ASSERT_TRUE(settings.LoadFromFile(file, &error)) << error;
    EXPECT_EQ(settings.GetInt64("MPCycleLength"), 4);

    EXPECT_FALSE(settings.LoadFromFile(file + ".missing", &error));
    EXPECT_THAT(error, HasSubstr("10207.xml.missing"));
    EXPECT_EQ(settings.GetInt64("MPCycleLength"), 4);

    std::ofstream(file, std::ios::trunc) << "<Root><Unclosed>";
    EXPECT_FALSE(settings.LoadFromFile(file, &error));
    EXPECT_THAT(error, HasSubstr(file));
    EXPECT_EQ(settings.GetInt64("MPCycleLength"), 4);
}

// What a person reads when the document cannot be used: the file and the cause.
TEST(TClientAddInSettings, AFileThatCannotBeReadSaysWhy) {
    const std::string folder = platform::tempFolder() + "/";
    std::filesystem::create_directory(folder + "folder.xml");
    // A named pipe exists but is not a regular file, so it must fail like the folder does.
    mkfifo((folder + "pipe.xml").c_str(), 0600);
    std::ofstream(folder + "broken.xml") << "<Root><A>1</B></Root>";
    std::ofstream(folder + "locked.xml") << "<Root/>";
    std::filesystem::permissions(folder + "locked.xml", std::filesystem::perms::none);
    const bool root = geteuid() == 0;  // permissions do not stop root
    const struct {
        const char* file;
        const char* cause;
    } cases[] = {
        {"missing.xml", " does not exist"},
        {"folder.xml", " is not a file"},
        {"pipe.xml", " is not a file"},
        {"broken.xml", " does not parse at byte 12 (Start-end tags mismatch)"},
        {"locked.xml", root ? "" : " is not readable (Permission denied)"},
    };
    for (const auto& item : cases) {
        // An empty cause marks a case that cannot be staged; here that is the locked file when
        // running as root.
        if (*item.cause == '\0') continue;
        TClientAddInSettings settings;
        std::string error;
        EXPECT_FALSE(settings.LoadFromFile(folder + item.file, &error)) << item.file;
        // The whole error must be the path directly followed by its cause.
        EXPECT_EQ(error, folder + item.file + item.cause);
    }
}

}  // namespace
}  // namespace tw
