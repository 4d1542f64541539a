#pragma once

#include <cstdint>
#include <vector>

namespace tw::lh5 {

// Appends bits to a byte buffer, most significant bit first.
class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}

    // The low `bits` bits of value (at most 24).
    void put(int bits, uint32_t value) {
        buffer_ = (buffer_ << bits) | value;
        count_ += bits;
        if (count_ >= 32) drain();
    }

    // Writes what is left, padded with zero bits to a whole byte.
    void flush() {
        drain();
        if (count_ > 0) {
            out_.push_back(static_cast<uint8_t>(buffer_ << (8 - count_)));
            count_ = 0;
        }
    }

  private:
    void drain() {
        while (count_ >= 8) {
            count_ -= 8;
            out_.push_back(static_cast<uint8_t>(buffer_ >> count_));
        }
    }

    std::vector<uint8_t>& out_;
    uint64_t buffer_ = 0;
    int count_ = 0;
};

}  // namespace tw::lh5
