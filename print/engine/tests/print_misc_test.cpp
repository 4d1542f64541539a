/*
 * Tests the print engine's small helpers: one-based string access and replacement, percentages,
 * colours stored with red in the low byte, UTF-8 character counting and temporary files. It also
 * covers page fonts, sized in pixels from points and a resolution and drawn with Liberation
 * families.
 */
#include "print/engine/print_misc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QColor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QSize>
#include <cstdio>

#include "lib/files.h"
#include "print/engine/page_fonts.h"

namespace tw {
namespace {

// Positions are one-based and inclusive. An end below the start copies the single character at the
// start, and a start past the text yields one NUL character.
TEST(PrintMiscTest, CopyRangeTakesARangeOrOneCharacter) {
    EXPECT_EQ(CopyRange("abcdef", 2, 4), "bcd");
    EXPECT_EQ(CopyRange("abcdef", 3, 3), "c");
    EXPECT_EQ(CopyRange("abcdef", 3, 1), "c");
    EXPECT_EQ(CopyRange("abc", 7, 1), std::string(1, '\0'));
}

// CharAt is one-based and returns NUL outside 1..length, as does FirstChar on empty text.
TEST(PrintMiscTest, CharactersByPosition) {
    EXPECT_EQ(CharAt("abc", 1), 'a');
    EXPECT_EQ(CharAt("abc", 3), 'c');
    EXPECT_EQ(CharAt("abc", 0), '\0');
    EXPECT_EQ(CharAt("abc", 4), '\0');
    EXPECT_EQ(FirstChar("xyz"), 'x');
    EXPECT_EQ(FirstChar(""), '\0');
}

TEST(PrintMiscTest, ReplaceTextIsCaseSensitiveAndDoesNotSearchWhatItInserts) {
    // Each "a" becomes "aa" once, because the inserted text is not searched again, and the match
    // is exact in case.
    EXPECT_EQ(ReplaceText("aXa xa", "a", "aa"), "aaXaa xaa");
    EXPECT_EQ(ReplaceText("Page page", "page", "P"), "Page P");
}

TEST(PrintMiscTest, RemoveTrailingDelimiter) {
    // The first argument is a set of delimiter characters. A trailing one is dropped, and text
    // without one comes back unchanged.
    EXPECT_EQ(RemoveTrailingDelimiter("%", "150%"), "150");
    EXPECT_EQ(RemoveTrailingDelimiter("%", "150"), "150");
    EXPECT_EQ(RemoveTrailingDelimiter("/\\", "a/b/"), "a/b");
    EXPECT_EQ(RemoveTrailingDelimiter("%", ""), "");
}

TEST(PrintMiscTest, PercentOfRoundsToTheNearestAndIsZeroForNoWhole) {
    EXPECT_EQ(PercentOf(1, 3), 33);
    EXPECT_EQ(PercentOf(2, 3), 67);
    // A whole of 0 gives 0 instead of dividing by zero.
    EXPECT_EQ(PercentOf(5, 0), 0);
    EXPECT_EQ(PercentOf(1, 8), 12);  // 12.5, halves to even
    EXPECT_EQ(PercentOf(3, 8), 38);  // 37.5
}

TEST(PrintMiscTest, VarMaxTakesTheLarger) {
    EXPECT_EQ(VarMax(3, 7), 7);
    EXPECT_EQ(VarMax(2.5, -1.0), 2.5);
    EXPECT_EQ(VarMax(std::string("b"), std::string("a")), "b");
}

// Colours keep red in the lowest byte, so 0x123456 has red 0x56, green 0x34 and blue 0x12. HTML
// writes them red first.
TEST(PrintMiscTest, ColorToHtmlWritesRedGreenBlue) {
    EXPECT_EQ(ColorToHtml(clRed), "#FF0000");
    EXPECT_EQ(ColorToHtml(clWhite), "#FFFFFF");
    EXPECT_EQ(ColorToHtml(clBlue), "#0000FF");
    EXPECT_EQ(ColorToHtml(0x123456), "#563412");
}

TEST(PrintMiscTest, StoredColoursReachQtInTheirByteOrder) {
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
    // clWindowText is a system colour rather than a literal value, and it comes out black here.
    EXPECT_EQ(ToQColor(clWindowText), QColor(Qt::black));
}

// The first byte always starts a character, and every later byte that is not a continuation byte
// (10xxxxxx) starts another. Several means at least two.
TEST(PrintMiscTest, SeveralCharactersAreCountedByCharacterNotByte) {
    const struct {
        const char* text;
        bool several;
    } cases[] = {
        {"", false},
        {"a", false},
        {"ab", true},
        {"\xC3\xA9", false},          // one character of two bytes
        {"\xE2\x82\xAC", false},      // one of three
        {"\xF0\x9F\x98\x80", false},  // one of four
        {"\xC3\xA9\xC3\xA9", true},
        {"a\xC3\xA9", true},
        {"\x80\x80", false},  // stray continuation bytes lean on the first
        {"\x80"
         "a",
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasSeveralCharacters(c.text), c.several) << c.text;
}

// Each call creates a new empty file in the temp folder, named by the prefix plus six characters,
// with any suffix after them. The test removes what it made.
TEST(PrintMiscTest, MakeTempFileNameMakesANewEmptyFile) {
    const std::string first = MakeTempFileName("prnt");
    const std::string second = MakeTempFileName("prnt");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(GetTempFolder() + "prnt", 0), 0u);
    struct stat info {};
    ASSERT_EQ(stat(first.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 0);
    std::remove(first.c_str());
    std::remove(second.c_str());

    const std::string workbook = MakeTempFileName("rptxls", ".xlsx");
    ASSERT_FALSE(workbook.empty());
    EXPECT_EQ(workbook.rfind(GetTempFolder() + "rptxls", 0), 0u);
    EXPECT_EQ(workbook.substr(workbook.size() - 5), ".xlsx");
    EXPECT_EQ(workbook.size(), (GetTempFolder() + "rptxlsXXXXXX.xlsx").size());
    EXPECT_EQ(stat(workbook.c_str(), &info), 0);
    std::remove(workbook.c_str());
}

TEST(PrintMiscTest, AverageCharacterSizeOfAFont) {
    // At 72 dpi one point is one pixel.
    QFont font = MakePageFont({"Courier New", 10, {}, clBlack, 72});
    const QFontMetrics metrics(font);
    const QSize size = GetAverageCharSize(metrics);
    // Every advance is the same in a monospaced font, so the average width must equal that of x.
    EXPECT_EQ(size.width(), metrics.horizontalAdvance(QChar('x')));  // a monospaced font
    EXPECT_EQ(size.height(), metrics.height());
}

TEST(PageFontsTest, OfficeFontsAreDrawnWithTheirLiberationTwins) {
    struct Case {
        const char* name;
        const char* family;
    };
    // Office names map to metric-compatible Liberation families, lowercase "arial" shows the match
    // ignores case, and a Liberation name maps to itself. QFontInfo confirms the family actually
    // resolved.
    for (const Case& c :
         {Case{"Times New Roman", "Liberation Serif"}, Case{"arial", "Liberation Sans"},
          Case{"Courier New", "Liberation Mono"}, Case{"Liberation Sans", "Liberation Sans"}}) {
        SCOPED_TRACE(c.name);
        const QFont font = MakePageFont({c.name, 9, {}, clBlack, 300});
        EXPECT_EQ(PageFontFamily(c.name), QString::fromLatin1(c.family));
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family));
    }
}

TEST(PageFontsTest, PointSizesBecomePixelsAtTheResolution) {
    // Pixels are points times dpi over 72, rounded: 12 × 300 / 72 = 50. A negative size counts by
    // its magnitude, and 0 still gives one pixel.
    EXPECT_EQ(PointsToPixels(9, 300), 38);  // 37.5 rounds up
    EXPECT_EQ(PointsToPixels(12, 300), 50);
    EXPECT_EQ(PointsToPixels(-12, 600), 100);
    EXPECT_EQ(PointsToPixels(0, 300), 1);
    // 10 points at 600 dpi is 83.3 pixels, so 83. The styles turn on bold and underline, and
    // kerning is off for page fonts.
    const QFont font = MakePageFont({"Arial", 10, {fsBold, fsUnderline}, clBlack, 600});
    EXPECT_EQ(font.pixelSize(), 83);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.kerning());
}

}  // namespace
}  // namespace tw
