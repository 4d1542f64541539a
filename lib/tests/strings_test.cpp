/*
 * Table-driven edge cases for the text helpers: cutting by byte counts without splitting UTF-8
 * characters, case rules, splitting and field extraction, searching and replacing, SQL quoting,
 * true words, unique names and line splitting.
 */
#include "lib/strings.h"

#include <gtest/gtest.h>

#include <regex>

namespace tw {
namespace {

TEST(StringPieces, LeftRightMidAtTheirEdges) {
    struct Case {
        std::string got;
        std::string expected;
    };
    // MidText's start is 1-based: start 2, count 3 of "abcdef" gives "bcd". A start of 0 or below
    // acts as 1 without shortening the count, and a start past the end gives "". A cut that would
    // fall inside a two-byte "é" moves so the character is left out whole: 4 bytes of "café!" give
    // "caf", and Mid from byte 3 of "aéz" skips the rest of "é" and gives "z".
    const Case cases[] = {
        {LeftText("abc", 2), "ab"},
        {LeftText("abc", 5), "abc"},
        {LeftText("abc", 0), ""},
        {LeftText("abc", -1), ""},
        {RightText("abc", 2), "bc"},
        {RightText("abc", 5), "abc"},
        {RightText("abc", 0), ""},
        {MidText("abcdef", 2, 3), "bcd"},
        {MidText("abcdef", 0, 2), "ab"},
        {MidText("abcdef", -4, 2), "ab"},
        {MidText("abcdef", 5, 10), "ef"},
        {MidText("abcdef", 7, 1), ""},
        {MidText("abcdef", 2, 0), ""},
        // A cut never splits a character: "é" is two bytes.
        {LeftText("caf\xC3\xA9!", 4), "caf"},
        {RightText("\xC3\xA9t\xC3\xA9", 3), "t\xC3\xA9"},
        {MidText("a\xC3\xA9z", 3, 2), "z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

// A letter is upper-cased at the start and after a blank, apostrophe, hyphen or opening
// parenthesis, and lower-cased elsewhere; a full stop is not a break, so "a.b" gives "A.b".
TEST(ProperCase, UpperCasesAfterBlankApostropheHyphenAndParenthesis) {
    EXPECT_EQ(ProperCase("o'neil-SMITH (jr)"), "O'Neil-Smith (Jr)");
    EXPECT_EQ(ProperCase("HELLO wORLD"), "Hello World");
    EXPECT_EQ(ProperCase(""), "");
    EXPECT_EQ(ProperCase("a.b"), "A.b");
}

// Part 0 is the text after the last delimiter and part 1 the text before it. Without a delimiter,
// part 0 is empty and part 1 is the whole text. The delimiter argument is a set of characters.
TEST(SplitAtLast, SplitsAtTheLastDelimiter) {
    EXPECT_EQ(SplitAtLast("a.b.c", 0, "."), "c");
    EXPECT_EQ(SplitAtLast("a.b.c", 1, "."), "a.b");
    EXPECT_EQ(SplitAtLast("abc", 0, "."), "");
    EXPECT_EQ(SplitAtLast("abc", 1, "."), "abc");
    EXPECT_EQ(SplitAtLast("dir/sub\\file.txt", 0, "/\\"), "file.txt");
}

TEST(FindPos, HonoursCaseOffsetAndEnd) {
    struct Case {
        const char* sub;
        const char* text;
        bool caseSensitive;
        int startOffset;
        int endPos;
        int expected;
    };
    // Positions are 1-based, and 0 means not found. A start offset of 2 skips the first "b" of
    // "abcabc" and finds the one at 5; a negative offset acts as 0. A match must end by endPos,
    // which is 0 for no limit and is clamped to the length: "bc" ends at 3, so an endPos of 2
    // misses it. An empty or longer pattern gives 0.
    const Case cases[] = {
        {"b", "abcabc", false, 2, 0, 5}, {"B", "abc", true, 0, 0, 0},   {"B", "abc", false, 0, 0, 2},
        {"bc", "abc", false, 0, 2, 0},   {"bc", "abc", false, 0, 3, 2}, {"bc", "abc", false, 0, 99, 2},
        {"a", "abc", false, -5, 0, 1},   {"", "abc", false, 0, 0, 0},   {"abcd", "abc", false, 0, 0, 0},
        {"c", "abc", false, 3, 0, 0},    {"Ü", "xÜ", false, 0, 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindPos(c.sub, c.text, c.caseSensitive, c.startOffset, c.endPos), c.expected)
            << c.sub << " in " << c.text << " from " << c.startOffset << " to " << c.endPos;
    }
}

TEST(ReplaceAll, NeverSearchesInsertedTextAgain) {
    struct Case {
        const char* text;
        const char* oldText;
        const char* newText;
        bool caseSensitive;
        const char* expected;
    };
    // Replacement goes left to right and resumes after the inserted text, so replacing "a" with
    // "aa" in "aa" gives "aaaa" rather than looping forever. An empty search text leaves the text
    // unchanged.
    const Case cases[] = {
        {"aaa", "a", "b", true, "bbb"},
        {"aa", "a", "aa", true, "aaaa"},
        {"abcABC", "b", "x", true, "axcABC"},
        {"abcABC", "b", "x", false, "axcAxC"},
        {"abab", "ab", "", true, ""},
        {"abc", "", "x", true, "abc"},
        {"x{$PAGE}y{$PAGE}", "{$PAGE}", "12", true, "x12y12"},
        {"aXa", "a", "ba", true, "baXba"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceAll(c.text, c.oldText, c.newText, c.caseSensitive), c.expected) << c.text;
    }
}

// Fields are numbered from 1, and the empty field between two adjacent delimiters counts. Field 0
// or a field past the end gives "". The delimiter argument is a set of characters.
TEST(ExtractField, CountsEmptyFields) {
    EXPECT_EQ(ExtractField(1, "a||c", "|"), "a");
    EXPECT_EQ(ExtractField(2, "a||c", "|"), "");
    EXPECT_EQ(ExtractField(3, "a||c", "|"), "c");
    EXPECT_EQ(ExtractField(4, "a||c", "|"), "");
    EXPECT_EQ(ExtractField(0, "a||c", "|"), "");
    EXPECT_EQ(ExtractField(2, "a,b;c", ",;"), "b");
    EXPECT_EQ(ExtractField(1, "", "|"), "");
}

TEST(QuotedSQL, QuotesCutsAndDoubles) {
    struct Case {
        const char* text;
        int maxLen;
        const char* expected;
    };
    // Empty text gives an unquoted null whatever maxLen is, and a maxLen of 0 means no cut. The
    // cut comes before doubling: "a'''" cut to 2 is "a'", which becomes "'a'''".
    const Case cases[] = {
        {"", 0, "null"},
        {"", 5, "null"},
        {"O'Brien", 0, "'O''Brien'"},
        {"plain", 0, "'plain'"},
        {"say \"hi\"", 0, "'say \"hi\"'"},
        {"it's \"x\"", 0, "'it''s ''x'''"},
        {"abcdef", 3, "'abc'"},
        // Cut first, then double: the result may be longer than MaxLen.
        {"a'''", 2, "'a'''"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuotedSQL(c.text, c.maxLen), c.expected) << c.text;
}

// Matching ignores case but not blanks, so "yes " is false; "-1" counts as true and "2" does not.
TEST(IsTrueText, AcceptsExactlyTheTrueWords) {
    for (const char* yes : {"y", "Y", "yes", "Yes", "TRUE", "t", "1", "-1"})
        EXPECT_TRUE(IsTrueText(yes)) << yes;
    for (const char* no : {"", "yes ", " true", "2", "0", "no", "false", "on"})
        EXPECT_FALSE(IsTrueText(no)) << no;
}

TEST(SmallStringRoutines, BehaveAtTheEdges) {
    EXPECT_EQ(ReplaceChar("a-b-c", '-', '+'), "a+b+c");
    // The set of characters to remove comes first and the text second.
    EXPECT_EQ(StripChars("{}", "{AB-12}"), "AB-12");
    EXPECT_EQ(IfEmpty("", "dflt"), "dflt");
    EXPECT_EQ(IfEmpty("x", "dflt"), "x");
    EXPECT_EQ(DoubleQuotes("a'b''"), "a''b''''");
    EXPECT_EQ(Trim(" \t x y \r\n"), "x y");
    EXPECT_TRUE(SameText("MPEnabled", "mpenabled"));
    EXPECT_FALSE(SameText("abc", "abd"));
    // The comparison ignores case, so "apple" sorts before "Banana".
    EXPECT_TRUE(LessText("apple", "Banana"));
}

TEST(MakeUniqueName, AppendsAFreshUpperCaseGuid) {
    const std::string first = MakeUniqueName("10207");
    const std::string second = MakeUniqueName("10207");
    // The suffix is an upper-case hexadecimal GUID in 8-4-4-4-12 groups after a hyphen.
    EXPECT_TRUE(std::regex_match(
        first, std::regex("10207-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")))
        << first;
    EXPECT_NE(first, second);
}

TEST(StringLines, EveryKindOfLineBreakEndsALine) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\r\ntwo\rthree\nfour", {"one", "two", "three", "four"}},
        {"a\n\nb\r\n", {"a", "", "b"}},
        {"\n", {""}},
        {"\r\r\n", {"", ""}},
        {"one\n\r", {"one", ""}},  // LF then CR: two line ends
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace tw
