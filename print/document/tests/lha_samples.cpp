/*
 * Builds the named inputs for the round-trip tests. Each sample pairs a name with a function that
 * makes its bytes when called. The inputs cover empty and tiny data, long runs past 64K, noise,
 * report-like text and pages, and repeats 8191, 8192 and 8193 bytes back. Runs of 255 to 257 equal
 * bytes, single-byte stretches between text, and skewed frequencies are included too.
 */
#include "print/document/tests/lha_samples.h"

#include <random>

#include "print/document/tests/report_pages.h"

namespace tw::testing {

namespace {

std::vector<uint8_t> randomBytes(size_t count, uint32_t seed) {
    // Fixed seeds make every run produce the same bytes; each byte keeps the low 8 bits of a draw.
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

std::vector<uint8_t> reportText(size_t count) {
    std::string text;
    // Whole rows are appended until count is reached; the resize then cuts the text to exactly
    // count, so the last row may be partial.
    for (int row = 0; text.size() < count; ++row) {
        text += std::to_string(row % 12 + 1) + "/" + std::to_string(row % 28 + 1) + "/2008  micro-pauses " +
                std::to_string(row * 37 % 480) + "  breaks " + std::to_string(row * 11 % 97) + "\n";
    }
    text.resize(count);
    return {text.begin(), text.end()};
}

std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A block of noise followed by itself: its copy lies exactly `distance` back.
std::vector<uint8_t> repeatedNoise(size_t distance) {
    // Seed 7 is fixed; three copies give two repeats at the same distance.
    const std::vector<uint8_t> noise = randomBytes(distance, 7);
    return concat({noise, noise, noise});
}

// Bytes drawn with probabilities falling by the golden ratio: the natural Huffman
// code of such a block is deeper than the 16 bits the format allows.
std::vector<uint8_t> skewedBytes(size_t count) {
    std::mt19937 random(11);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes) {
        uint8_t symbol = 0;
        // Each step continues with chance 0.618, up to symbol 40, so symbol k has probability
        // about 0.382 × 0.618^k, e.g. about 38% for 0 and 24% for 1.
        while (symbol < 40 && random() % 1000 < 618)
            ++symbol;
        byte = symbol;
    }
    return bytes;
}

std::vector<uint8_t> reportPages(int count) {
    std::vector<uint8_t> all;
    // Pages are numbered from 1 and joined end to end with nothing between them.
    for (int page = 1; page <= count; ++page) {
        const std::vector<uint8_t> bytes = toBytes(makeReportPage(page));
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    return all;
}

}  // namespace

std::vector<LhaSample> lhaSamples() {
    return {
        {"Empty", [] { return std::vector<uint8_t>{}; }},
        {"OneByte", [] { return std::vector<uint8_t>{0x41}; }},
        {"ThreeEqualBytes", [] { return std::vector<uint8_t>(3, 0x20); }},
        {"AllZeros", [] { return std::vector<uint8_t>(100000, 0); }},
        {"AllEqualOver64K", [] { return std::vector<uint8_t>(300000, 0xFF); }},
        {"Random", [] { return randomBytes(100000, 1); }},
        {"ReportTextOver64K", [] { return reportText(200000); }},
        {"ReportPage", [] { return reportPages(1); }},
        {"ReportPagesOver64K", [] { return reportPages(4); }},
        {"RepeatAtDictionaryEdge", [] { return repeatedNoise(8192); }},
        {"RepeatJustBeyondDictionary", [] { return repeatedNoise(8193); }},
        {"RepeatJustWithinDictionary", [] { return repeatedNoise(8191); }},
        {"LongestMatches",
         [] {
             // The same 300 random bytes (seed 3) appear twice, on either side of the 257-byte
             // run. Runs of 257, 256 and 255 equal bytes sit around the 256-byte match length used
             // in the decoder tests.
             return concat({randomBytes(300, 3), std::vector<uint8_t>(257, 1), randomBytes(300, 3),
                            std::vector<uint8_t>(256, 2), std::vector<uint8_t>(255, 3)});
         }},
        // Blocks of one code between blocks of many: their trees are sent as a bare symbol.
        {"TextRunsOfOneByte",
         [] {
             // A million zeros between two stretches of text give blocks where only one character
             // code is used.
             return concat({reportText(70000), std::vector<uint8_t>(1000000, 0), reportText(70000)});
         }},
        {"SkewedFrequencies", [] { return skewedBytes(200000); }},
    };
}

}  // namespace tw::testing
