#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tw::lh5 {

// Reads bits most significant first. Past the end of the input it supplies zero
// bits, as LHA decoders do for their look-ahead, and records that more bits were
// taken than there are: a stream that needs them is truncated.
class BitReader {
  public:
    explicit BitReader(std::span<const uint8_t> in) : in_(in), total_(uint64_t{in.size()} * 8) { refill(); }

    // The next 16 bits, without taking them.
    uint32_t peek16() const { return static_cast<uint32_t>(window_ >> 48); }

    void skip(int bits) {
        window_ <<= bits;
        available_ -= bits;
        consumed_ += static_cast<uint64_t>(bits);
        if (available_ < 16) refill();
    }

    // Takes the next `bits` bits (0..16).
    uint32_t get(int bits) {
        const uint32_t value = bits == 0 ? 0 : peek16() >> (16 - bits);
        skip(bits);
        return value;
    }

    bool overrun() const { return consumed_ > total_; }

  private:
    void refill() {
        while (available_ <= 56) {
            const uint64_t byte = next_ < in_.size() ? in_[next_] : 0;
            ++next_;
            window_ |= byte << (56 - available_);
            available_ += 8;
        }
    }

    std::span<const uint8_t> in_;
    uint64_t total_;
    size_t next_ = 0;
    uint64_t window_ = 0;  // the next bits, left-aligned
    int available_ = 0;
    uint64_t consumed_ = 0;
};

}  // namespace tw::lh5
