/*
 * Tests HiveDocument, a tree of keys holding typed values, and its text form. format writes a
 * header line and then each key as a [path] section with one line per value. parse reads that
 * back, or reports the line and fault of the first error. Key and value names match without case
 * but keep their first spelling.
 */
#include "platform/hive_document.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tw::platform {
namespace {

// Prefixes the required header line, so line n of the body becomes line n + 1 of the text.
std::string withHeader(const std::string& body) {
    return std::string(HiveDocument::kHeader) + "\n" + body;
}

// Fails the current test on a parse error, reporting the line and message, and then returns an
// empty document.
HiveDocument parsed(const std::string& text) {
    HiveDocument::ParseError error;
    const auto document = HiveDocument::parse(text, &error);
    EXPECT_TRUE(document.has_value()) << "line " << error.line << ": " << error.message;
    return document.value_or(HiveDocument{});
}

TEST(HiveText, EveryKindAndEveryByteSurvivesARoundTrip) {
    // All 256 byte values, plus the tricky string with quotes, a backslash before a line break,
    // tabs and bytes above 0x7F, check that strings are escaped rather than mangled.
    std::string everyByte;
    for (int c = 0; c < 256; ++c)
        everyByte.push_back(static_cast<char>(c));
    const std::string tricky =
        "quote \" backslash \\ end\\\nnew line\r\ttab \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xFF";

    HiveDocument document;
    ASSERT_TRUE(
        document.setValue("SOFTWARE\\Halvern Systems\\HLVN", "Server", HiveValue::makeString(tricky)));
    ASSERT_TRUE(document.setValue("SOFTWARE\\Halvern Systems\\HLVN", "", HiveValue::makeString("default")));
    ASSERT_TRUE(document.setValue("K", "every byte", HiveValue::makeString(everyByte)));
    ASSERT_TRUE(document.setValue("K", "name \"with\" \\ and =", HiveValue::makeString("")));
    ASSERT_TRUE(
        document.setValue("K", "path", HiveValue::makeString("%HOME%\\x", HiveValueKind::ExpandString)));
    ASSERT_TRUE(document.setValue("K", "dword", HiveValue::makeDWord(0xFFFFFFFFu)));
    ASSERT_TRUE(document.setValue("K", "qword", HiveValue::makeQWord(0x0123456789ABCDEFull)));
    ASSERT_TRUE(document.setValue("K", "binary", HiveValue::makeBinary({0x00, 0x7F, 0x80, 0xFF})));
    ASSERT_TRUE(document.setValue("K", "no bytes", HiveValue::makeBinary({})));
    ASSERT_TRUE(document.setValue("K", "multi", HiveValue::makeMultiString({"a,b", "", tricky})));
    ASSERT_TRUE(document.setValue("K", "no strings", HiveValue::makeMultiString({})));
    // Brackets inside a key name must not end the [key] line early.
    ASSERT_TRUE(document.setValue("K\\Key ] with [ brackets", "x", HiveValue::makeDWord(1)));

    // The 5 keys are the three set here plus the two parents of the first path, which format
    // writes as sections of their own. The 12 values are 2 on the first key, 9 on K and 1 under
    // the bracketed key.
    const std::string text = document.format();
    EXPECT_EQ(parsed(text), document);
    // The header, a blank and a [key] line for each of the 5 keys, a line per value:
    // nothing written breaks a line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 5 * 2 + 12);
}

// The hive kept in the source tree's assets must parse and must hold PE as dword 1.
TEST(HiveText, TheStagedMachineHiveParses) {
    std::ifstream in(std::string(TIDEWELL_SOURCE_DIR) + "/assets/machine.reg", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const HiveDocument document = parsed(text.str());
    const HiveValue* pe = document.findValue("SOFTWARE\\Halvern Systems\\HLVN", "PE");
    ASSERT_NE(pe, nullptr);
    EXPECT_EQ(*pe, HiveValue::makeDWord(1));
}

TEST(HiveText, ReadsWindowsLineEndsCommentsAndBlanks) {
    // Windows line ends, a ; comment, blank lines, spaces around the key, around the = and around
    // the multi items, and @ for the default value all parse.
    const HiveDocument document = parsed(withHeader(
        "\r\n; note\r\n  [A\\B]  \r\n\"x\" = dword:2\r\n@=\"d\"\r\n\"m\"=multi: \"1\" , \"2\" \r\n"));
    // Lookups ignore case in both the key path and the value name.
    EXPECT_EQ(*document.findValue("a\\b", "X"), HiveValue::makeDWord(2));
    EXPECT_EQ(*document.findValue("A\\B", ""), HiveValue::makeString("d"));
    EXPECT_EQ(*document.findValue("A\\B", "m"), HiveValue::makeMultiString({"1", "2"}));
    EXPECT_TRUE(document.keyExists("A"));  // a parent is implied by its child
}

// An empty text needs no header and yields a hive without keys, while a wrong first line is an
// error, as the first case below shows.
TEST(HiveText, AnEmptyFileIsAnEmptyHive) {
    const auto document = HiveDocument::parse("");
    ASSERT_TRUE(document.has_value());
    EXPECT_TRUE(document->subkeyNames("").empty());
}

TEST(HiveText, NamesTheLineAndTheFaultOfABadFile) {
    struct Case {
        std::string text;
        int line;
        std::string message;
    };
    const std::vector<Case> cases{
        {"REGEDIT4\n[A]\n", 1, "first line"},
        {withHeader("\"x\"=dword:1\n"), 2, "before the first [key]"},
        {withHeader("[A]\n\"x\"=dword:123456789\n"), 3, "1 to 8 hexadecimal digits"},
        {withHeader("[A]\n\"x\"=qword:\n"), 3, "1 to 16 hexadecimal digits"},
        {withHeader("[A]\n\"x\"=\"open\n"), 3, "closing double quote"},
        {withHeader("[A]\n\"x\"=\"\\q\"\n"), 3, "unknown escape \\q"},
        {withHeader("[A]\n\"x\"=float:1\n"), 3, "unknown kind of value"},
        {withHeader("[A]\n\"x\"=\"1\" junk\n"), 3, "after the value"},
        {withHeader("[A]\n\"x\" dword:1\n"), 3, "followed by ="},
        {withHeader("[A]\n\"x\"=hex:01,zz\n"), 3, "hexadecimal digits"},
        {withHeader("[A]\n\"x\"=dword:1\n[a]\n\"X\"=dword:2\n"), 5, "given twice"},
        {withHeader("[A\n"), 2, "must end with ]"},
        {withHeader("[\\\\]\n"), 2, "empty"},
        {withHeader("[A]\nx=1\n"), 3, "neither a [key]"},
    };
    for (const Case& c : cases) {
        HiveDocument::ParseError error;
        EXPECT_FALSE(HiveDocument::parse(c.text, &error).has_value()) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.text << " gave: " << error.message;
    }
}

// Leading, trailing and doubled backslashes are dropped, so the first path becomes
// SOFTWARE\Halvern. The second path, spelled in lower case, lands in the same keys and adds only
// Sub, which keeps its own spelling.
TEST(HiveDocumentKeys, KeepTheirFirstSpellingAndMatchWithoutCase) {
    HiveDocument document;
    ASSERT_TRUE(document.setValue("\\SOFTWARE\\\\Halvern\\", "Value", HiveValue::makeDWord(1)));
    ASSERT_TRUE(document.setValue("software\\halvern\\Sub", "VALUE", HiveValue::makeDWord(2)));
    EXPECT_EQ(document.subkeyNames(""), std::vector<std::string>{"SOFTWARE"});
    EXPECT_EQ(document.subkeyNames("Software"), std::vector<std::string>{"Halvern"});
    EXPECT_EQ(document.valueNames("SOFTWARE\\Halvern"), std::vector<std::string>{"Value"});
    EXPECT_EQ(*document.findValue("SOFTWARE\\HALVERN", "value"), HiveValue::makeDWord(1));
    EXPECT_NE(document.format().find("[SOFTWARE\\Halvern\\Sub]"), std::string::npos);
}

// A refused path leaves the document equal to an empty one, with no parent keys made.
TEST(HiveDocumentKeys, RefuseAnEmptyPathOrAControlCharacter) {
    HiveDocument document;
    EXPECT_FALSE(document.setValue("\\\\", "x", HiveValue::makeDWord(1)));
    EXPECT_FALSE(document.setValue("A\nB", "x", HiveValue::makeDWord(1)));
    EXPECT_EQ(document, HiveDocument{});
}

// Deleting a\b matches A\B without case and removes C below it, but not A\BC, which only shares
// the prefix. A repeated delete and the empty root path both return false.
TEST(HiveDocumentKeys, DeleteTakesTheSubtreeAndSparesLookAlikes) {
    HiveDocument document;
    document.setValue("A\\B\\C", "x", HiveValue::makeDWord(1));
    document.setValue("A\\BC", "x", HiveValue::makeDWord(2));
    document.setValue("A", "x", HiveValue::makeDWord(3));
    EXPECT_TRUE(document.deleteKey("a\\b"));
    EXPECT_FALSE(document.keyExists("A\\B"));
    EXPECT_FALSE(document.keyExists("A\\B\\C"));
    EXPECT_EQ(document.subkeyNames("A"), std::vector<std::string>{"BC"});
    EXPECT_FALSE(document.deleteKey("A\\B"));
    EXPECT_FALSE(document.deleteKey(""));
    // Value names also match without case, and a value is gone after one delete.
    EXPECT_TRUE(document.deleteValue("A", "X"));
    EXPECT_FALSE(document.deleteValue("A", "x"));
    EXPECT_FALSE(document.deleteValue("Missing", "x"));
}

}  // namespace
}  // namespace tw::platform
