// Random texts, many-byte characters and malformed UTF-8 through wrapping and
// cutting (this test is built with AddressSanitizer and UBSan).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "print/engine/prn_printer.h"
#include "print/engine/tests/fake_printer.h"
#include "print/engine/tests/page_recorder.h"

namespace tw {
namespace {

// The pieces mix one-, two-, three- and four-byte UTF-8 characters, single and double blanks, and
// a letter with a combining accent, so wrapping meets every character length.
const char* const kPieces[] = {"a", "W", "i", " ", "  ", "ä", "€", "😀", "ß", "e\xCC\x81", "word", "-", "."};

std::string randomText(std::mt19937& random, int pieces) {
    std::uniform_int_distribution<size_t> pick(0, std::size(kPieces) - 1);
    std::string text;
    for (int i = 0; i < pieces; ++i)
        text += kPieces[pick(random)];
    return text;
}

// Keeps only bytes above 32, dropping the blanks and control bytes that wrapping may drop or move
// at line breaks; bytes of multi-byte characters are above 127 and stay.
std::string withoutBlanks(const std::string& text) {
    std::string kept;
    for (char c : text) {
        if (static_cast<unsigned char>(c) > 32) kept += c;
    }
    return kept;
}

// Joins the drawn text of every page in page order.
std::string drawnText(const TPrnPrinter& printer) {
    std::string all;
    for (int n = 1; n <= printer.GetPageCount(); ++n) {
        for (const RecordedText& text : ReplayPage(printer, n).texts)
            all += text.text;
    }
    return all;
}

class TextRobustnessTest : public ::testing::Test {
  protected:
    void SetUp() override { printer.SetMarginRight(0.25 + (2400.0 - 120) / 300.0); }  // 120 pixels wide

    FakePrinter none;
    TPrnPrinter printer{none};
    // A fixed seed makes every run produce the same texts.
    std::mt19937 random{20240611};
};

// Rounds grow from 1 to 40 pieces and alternate WriteLn and Write. Every non-blank byte must
// reappear in order, so no character is lost, doubled or split across lines.
TEST_F(TextRobustnessTest, WrappedLinesKeepEveryCharacterWhole) {
    for (int round = 0; round < 40; ++round) {
        const std::string text = randomText(random, 1 + round);
        SCOPED_TRACE(text);
        printer.BeginDoc();
        if (round % 2 == 0) {
            printer.WriteLn(text);
        } else {
            printer.Write(text);
        }
        printer.EndDoc();
        EXPECT_EQ(withoutBlanks(drawnText(printer)), withoutBlanks(text));
    }
}

// Only the count of non-blank bytes is compared, because the two cells' wrapped lines are drawn
// interleaved.
TEST_F(TextRobustnessTest, WrappedCellsKeepEveryCharacterWhole) {
    printer.TableGrid = true;
    for (int round = 0; round < 40; ++round) {
        const std::string first = randomText(random, 1 + round);
        const std::string second = randomText(random, 1 + round / 2);
        SCOPED_TRACE(first + "|" + second);
        printer.BeginDoc();
        printer.SetTableFormat("<0.3|>0.2");
        printer.BeginTable();
        printer.WriteRow(first + "|" + second);
        printer.EndDoc();
        const std::string drawn = withoutBlanks(drawnText(printer));
        EXPECT_EQ(drawn.size(), withoutBlanks(first + second).size());
    }
}

// Invalid and truncated UTF-8 and zero bytes go through WriteLn, a 0.1 inch cell with a line feed,
// and TruncateToWidth. The checks are that truncation never lengthens the text and every document
// yields a page, while the sanitizers catch any bad memory access.
TEST_F(TextRobustnessTest, MalformedTextIsMeasuredCutAndDrawnSafely) {
    const std::string texts[] = {"\xFF\xFE\xFD abc", "abc \x80\x80\x80 def", "\xC3",
                                 "ab\xE2\x82",       "\xF0\x9F\x98",         std::string(5, '\0') + "x"};
    for (const std::string& text : texts) {
        printer.BeginDoc();
        printer.WriteLn(text + text + text);
        printer.SetTableFormat("<0.1");
        printer.WriteRow(text + "\n" + text);
        EXPECT_LE(printer.TruncateToWidth(text, 5).size(), text.size());
        printer.EndDoc();
        EXPECT_GE(printer.GetPageCount(), 1);
    }
}

}  // namespace
}  // namespace tw
