#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "print/document/lh5_format.h"

namespace tw::lh5 {

// Estimates what literals and matches cost in bits from the codes sent lately, so
// that the parser can leave out short matches that cost more than their bytes as
// literals. Old counts are halved now and then, so the estimate follows the data.
class CostModel {
  public:
    CostModel() {
        charFreq_.fill(1);
        posFreq_.fill(1);
    }

    void addLiteral(uint8_t byte) { addChar(byte); }

    void addMatch(int length, int distance) {
        addChar(lengthCode(length));
        ++posFreq_[positionCode(static_cast<unsigned>(distance - 1))];
        ++posTotal_;
    }

    double literalBits(std::span<const uint8_t> bytes) const {
        double bits = 0;
        for (uint8_t byte : bytes)
            bits += charBits(byte);
        return bits;
    }

    double matchBits(int length, int distance) const {
        const int bitLength = positionCode(static_cast<unsigned>(distance - 1));
        return charBits(lengthCode(length)) +
               std::log2(static_cast<double>(posTotal_) / posFreq_[bitLength]) +
               (bitLength > 1 ? bitLength - 1 : 0);
    }

  private:
    static constexpr uint32_t kHalveAt = 1u << 15;

    double charBits(int symbol) const {
        return std::log2(static_cast<double>(charTotal_) / charFreq_[symbol]);
    }

    void addChar(int symbol) {
        ++charFreq_[symbol];
        if (++charTotal_ < kHalveAt) return;
        charTotal_ = 0;
        for (uint32_t& f : charFreq_)
            charTotal_ += f = (f + 1) / 2;
        posTotal_ = 0;
        for (uint32_t& f : posFreq_)
            posTotal_ += f = (f + 1) / 2;
    }

    std::array<uint32_t, kNC> charFreq_;
    std::array<uint32_t, kNP> posFreq_;
    uint32_t charTotal_ = kNC;
    uint32_t posTotal_ = kNP;
};

}  // namespace tw::lh5
