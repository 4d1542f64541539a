#include "print/document/huffman_code.h"

#include <algorithm>
#include <array>
#include <vector>

#include "print/document/lh5_format.h"

namespace tw::lh5 {

namespace {

// An item of package-merge: a leaf (one symbol) or a package of two items of the
// level below.
struct Item {
    uint64_t weight;
    int32_t left;   // -1 for a leaf
    int32_t right;  // the symbol of a leaf
};

// Every time a leaf occurs inside a chosen item its code grows one bit longer.
void countLeaves(const std::vector<Item>& items, int32_t root, std::span<uint8_t> lengths) {
    std::vector<int32_t> stack{root};
    while (!stack.empty()) {
        const Item& item = items[stack.back()];
        stack.pop_back();
        if (item.left < 0) {
            ++lengths[item.right];
        } else {
            stack.push_back(item.left);
            stack.push_back(item.right);
        }
    }
}

}  // namespace

int buildCodeLengths(std::span<const uint32_t> frequencies, int maxBits, std::span<uint8_t> lengths) {
    std::fill(lengths.begin(), lengths.end(), uint8_t{0});
    std::vector<Item> items;
    for (size_t symbol = 0; symbol < frequencies.size(); ++symbol) {
        if (frequencies[symbol] != 0)
            items.push_back({frequencies[symbol], -1, static_cast<int32_t>(symbol)});
    }
    const int used = static_cast<int>(items.size());
    if (used < 2) return used;
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.weight != b.weight ? a.weight < b.weight : a.right < b.right;
    });

    // The list of the deepest level holds the leaves; each level up merges the
    // leaves with the pairs of the list below. The cheapest 2n - 2 items of the
    // top list give the code lengths.
    std::vector<int32_t> list(used);
    for (int i = 0; i < used; ++i)
        list[i] = i;
    std::vector<int32_t> next;
    for (int level = 1; level < maxBits; ++level) {
        next.clear();
        const size_t pairs = list.size() / 2;
        size_t leaf = 0;
        size_t pair = 0;
        while (leaf < static_cast<size_t>(used) || pair < pairs) {
            const bool takePair =
                pair < pairs &&
                (leaf == static_cast<size_t>(used) ||
                 items[list[2 * pair]].weight + items[list[2 * pair + 1]].weight < items[leaf].weight);
            if (takePair) {
                const int32_t a = list[2 * pair];
                const int32_t b = list[2 * pair + 1];
                items.push_back({items[a].weight + items[b].weight, a, b});
                next.push_back(static_cast<int32_t>(items.size() - 1));
                ++pair;
            } else {
                next.push_back(static_cast<int32_t>(leaf++));
            }
        }
        list.swap(next);
    }
    for (int i = 0; i < 2 * used - 2; ++i)
        countLeaves(items, list[i], lengths);
    return used;
}

void buildCodes(std::span<const uint8_t> lengths, std::span<uint16_t> codes) {
    std::array<uint32_t, kMaxCodeBits + 2> count{};
    for (uint8_t length : lengths)
        ++count[length];
    count[0] = 0;
    std::array<uint32_t, kMaxCodeBits + 2> next{};
    uint32_t code = 0;
    for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        codes[symbol] = lengths[symbol] != 0 ? static_cast<uint16_t>(next[lengths[symbol]]++) : 0;
    }
}

}  // namespace tw::lh5
