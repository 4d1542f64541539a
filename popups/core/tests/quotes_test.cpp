/*
 * Tests how quotes are found and rotated. QuotesFilePath turns a quotes name into "<program
 * folder>Quotes/<name>.txt". It refuses names that are not plain, matches an existing file
 * whatever its case, and prefers a file whose name matches exactly. NextQuote reads the file's
 * lines and shows the one after the stored QuoteIndex, then writes the new index back to the
 * settings. When the index passes the end it goes back to the first line, and when no line can be
 * shown it returns kDefaultQuote. The fixture gives each test loaded settings and a Quotes folder
 * under a temporary program folder.
 */
#include "popups/core/quotes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/client_settings.h"
#include "lib/files.h"

namespace tw {
namespace {

using ::testing::ElementsAre;

// Names that are empty, contain a slash or backslash, or contain "..", even inside a word as in
// "x..y", give no path at all.
TEST(Quotes, OnlyPlainNamesBecomePaths) {
    EXPECT_EQ(QuotesFilePath("/p/", "Wisdom"), "/p/Quotes/Wisdom.txt");
    EXPECT_EQ(QuotesFilePath("/p/", "My quotes"), "/p/Quotes/My quotes.txt");
    for (const char* name : {"", "../Wisdom", "..", "a/b", "a\\b", "/etc/passwd", "x..y"})
        EXPECT_EQ(QuotesFilePath("/p/", name), std::nullopt) << name;
}

class QuoteRotation : public ::testing::Test {
  protected:
    // The settings are loaded and the Quotes folder is created before any test writes files or a
    // QuoteIndex.
    void SetUp() override {
        settings.Load(false);
        programFolder = GetTempFolder() + "program/";
        std::filesystem::create_directories(programFolder + "Quotes");
    }
    void writeQuotes(std::string_view text) const {
        // The file is written in binary mode so that the line endings reach the file exactly as
        // given.
        std::ofstream(programFolder + "Quotes/Wisdom.txt", std::ios::binary) << text;
    }
    std::string quoteIndex() const {
        // "missing" is returned only when no QuoteIndex is stored, so an absent index can be told
        // apart from any stored value.
        return VarToStr(settings.ReadValue("QuoteIndex", std::string("missing")));
    }
    std::string next(std::string_view file = "Wisdom") const {
        return NextQuote(settings, programFolder, file);
    }

    TQRClientSettings settings;
    std::string programFolder;
};

TEST_F(QuoteRotation, ShowsEachLineInTurn) {
    // A line may end in "\r\n", "\n" or a lone "\r"; each of these ends a line, so this text holds
    // exactly three quotes.
    writeQuotes("first\r\nsecond\nthird\r");
    EXPECT_EQ(quoteIndex(), "missing");
    EXPECT_EQ(next(), "first");  // no QuoteIndex yet counts as -1
    EXPECT_EQ(quoteIndex(), "0");
    EXPECT_EQ(next(), "second");
    EXPECT_EQ(next(), "third");
    EXPECT_EQ(quoteIndex(), "2");
    EXPECT_EQ(next(), "first");  // past the end: back to the first line
    EXPECT_EQ(quoteIndex(), "0");
}

TEST_F(QuoteRotation, StoredIndexEdgeCases) {
    writeQuotes("first\nsecond\nthird\n");
    const struct Case {
        Variant stored;
        std::string quote;
        std::string indexAfter;
    } cases[] = {
        {std::string("2"), "first", "0"},
        {std::string("1"), "third", "2"},
        {std::string("junk"), "first", "0"},
        {std::string(""), "first", "0"},
        {std::string(" 1"), "first", "0"},
        {std::string("99999999999"), "first", "0"},  // no 32-bit number
        {std::string("2147483647"), "first", "0"},   // the next index passes the end without overflowing
        {std::string("-5"), std::string(kDefaultQuote), "-4"},
        {int32_t{1}, "third", "2"},  // stored as a number
    };
    // Each case stores an index and expects the quote at index + 1. "2" moves past the third and
    // last line, so it wraps to the first line and stores 0. Text that is not a whole decimal
    // number, such as " 1", or a number too wide for 32 bits, counts as no index. "-5" becomes -4,
    // which names no line, so the default quote shows.
    for (const Case& item : cases) {
        SCOPED_TRACE(VarToStr(item.stored));
        ASSERT_TRUE(settings.WriteValue("QuoteIndex", item.stored));
        EXPECT_EQ(next(), item.quote);
        EXPECT_EQ(quoteIndex(), item.indexAfter);
    }
}

// When no file is read, the index still moves up by one each time: 4 becomes 5, then 6. It wraps
// only against a file that is actually read. An empty file has zero lines, so 7 wraps to 0, and a
// folder named Folder.txt is no file, so 0 simply becomes 1.
TEST_F(QuoteRotation, WithoutUsableQuotesTheDefaultShowsAndTheIndexStillMoves) {
    settings.WriteValue("QuoteIndex", std::string("4"));
    EXPECT_EQ(next(), kDefaultQuote);  // no file
    EXPECT_EQ(quoteIndex(), "5");
    EXPECT_EQ(next("../Quotes/Wisdom"), kDefaultQuote);  // not a plain name
    EXPECT_EQ(quoteIndex(), "6");

    writeQuotes("");
    EXPECT_EQ(next(), kDefaultQuote);
    EXPECT_EQ(quoteIndex(), "0");

    std::filesystem::create_directories(programFolder + "Quotes/Folder.txt");
    EXPECT_EQ(next("Folder"), kDefaultQuote);
    EXPECT_EQ(quoteIndex(), "1");
}

// The console stores a quotes file's name proper-cased ("My Quotes" for "my quotes.txt").
TEST_F(QuoteRotation, TheNameTheConsoleStoresFindsTheFileWhateverItsCase) {
    // Both files differ from the names asked for only in letter case.
    std::ofstream(programFolder + "Quotes/my quotes.txt") << "from my quotes\n";
    std::ofstream(programFolder + "Quotes/WISDOM.TXT") << "shouted\n";
    EXPECT_EQ(QuotesFilePath(programFolder, "My Quotes"), programFolder + "Quotes/my quotes.txt");
    EXPECT_EQ(next("My Quotes"), "from my quotes");
    EXPECT_EQ(next("Wisdom"), "shouted");
    // A file named exactly so comes before one that differs only in case.
    writeQuotes("exactly\n");
    EXPECT_EQ(QuotesFilePath(programFolder, "Wisdom"), programFolder + "Quotes/Wisdom.txt");
    EXPECT_EQ(QuotesFilePath(programFolder, "Absent"), programFolder + "Quotes/Absent.txt");
}

// The empty middle line takes up a place in the rotation and is returned as an empty quote.
TEST_F(QuoteRotation, EmptyLinesAreQuotesToo) {
    writeQuotes("first\n\nthird");
    settings.WriteValue("QuoteIndex", std::string("0"));
    EXPECT_EQ(next(), "");
    EXPECT_EQ(next(), "third");
}

}  // namespace
}  // namespace tw
