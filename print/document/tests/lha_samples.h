#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Inputs that exercise the -lh5- coder: page streams, text, runs, noise and the
// limits of the dictionary and of the match length.
namespace tw::testing {

struct LhaSample {
    std::string name;
    std::function<std::vector<uint8_t>()> make;
};

std::vector<LhaSample> lhaSamples();

}  // namespace tw::testing
