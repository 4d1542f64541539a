#pragma once

#include <chrono>
#include <functional>

namespace tw::testing {

// Waits (polling every 10 ms) until Done holds; false after Timeout.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace tw::testing
