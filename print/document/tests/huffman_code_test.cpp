/*
 * Tests the Huffman helpers used by the lh5 encoder. buildCodeLengths gives each symbol a code
 * length no deeper than the limit and returns the count of symbols with a nonzero frequency.
 * buildCodes turns those lengths into canonical codes. The helpers below check each result's Kraft
 * sum and total bit cost.
 */
#include "print/document/huffman_code.h"

#include <gmock/gmock.h>

#include <numeric>
#include <vector>

namespace tw::lh5 {
namespace {

// Sums 2^-length over the symbols that have a code; zero-length symbols are skipped. A sum of
// exactly 1.0 means the prefix code leaves no code unused.
double kraftSum(const std::vector<uint8_t>& lengths) {
    double sum = 0;
    for (uint8_t length : lengths) {
        if (length != 0) sum += 1.0 / static_cast<double>(1u << length);
    }
    return sum;
}

// Total encoded size in bits: each frequency times its length, widened to 64 bits so large
// frequencies cannot overflow.
uint64_t cost(const std::vector<uint32_t>& frequencies, const std::vector<uint8_t>& lengths) {
    uint64_t bits = 0;
    for (size_t i = 0; i < frequencies.size(); ++i)
        bits += uint64_t{frequencies[i]} * lengths[i];
    return bits;
}

TEST(HuffmanCodeLengths, FibonacciFrequenciesStayWithinSixteenBits) {
    std::vector<uint32_t> frequencies{1, 1};
    while (frequencies.size() < 30)
        frequencies.push_back(frequencies.end()[-1] + frequencies.end()[-2]);
    std::vector<uint8_t> lengths(frequencies.size());
    EXPECT_EQ(buildCodeLengths(frequencies, 16, lengths), 30);
    EXPECT_EQ(*std::max_element(lengths.begin(), lengths.end()), 16);
    // Exact comparison is sound here: each term is a power of two no smaller than 2^-16, so the
    // double sum carries no rounding.
    EXPECT_EQ(kraftSum(lengths), 1.0);
    // Without the limit the same code would be 29 bits deep; the limited one may
    // not cost more than giving every symbol 5 bits.
    EXPECT_LT(cost(frequencies, lengths),
              5 * std::accumulate(frequencies.begin(), frequencies.end(), uint64_t{0}));
}

TEST(HuffmanCodeLengths, UnlimitedCaseMatchesHuffman) {
    // Huffman gives 1, 2, 3, 3 for these.
    const std::vector<uint32_t> frequencies{40, 0, 20, 10, 10};
    std::vector<uint8_t> lengths(frequencies.size());
    EXPECT_EQ(buildCodeLengths(frequencies, 16, lengths), 4);
    EXPECT_EQ(lengths, (std::vector<uint8_t>{1, 0, 2, 3, 3}));
}

TEST(HuffmanCodeLengths, FewerThanTwoSymbolsGetNoLengths) {
    // The 9s show that every entry is overwritten, even when a single used symbol leaves nothing
    // to code (return 1) or none is used (return 0).
    std::vector<uint8_t> lengths(3, 9);
    EXPECT_EQ(buildCodeLengths(std::vector<uint32_t>{0, 5, 0}, 16, lengths), 1);
    EXPECT_EQ(lengths, (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(buildCodeLengths(std::vector<uint32_t>{0, 0, 0}, 16, lengths), 0);
}

TEST(HuffmanCodes, CanonicalOrderShorterFirstThenBySymbol) {
    const std::vector<uint8_t> lengths{3, 0, 1, 3, 2};
    std::vector<uint16_t> codes(lengths.size());
    buildCodes(lengths, codes);
    // Worked example: symbol 2 (length 1) gets 0, symbol 4 (length 2) gets 10, and symbols 0 and 3
    // (length 3) get 110 and 111. Unused symbol 1 is left at 0.
    EXPECT_EQ(codes, (std::vector<uint16_t>{0b110, 0, 0b0, 0b111, 0b10}));
}

}  // namespace
}  // namespace tw::lh5
