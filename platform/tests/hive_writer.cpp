// Writes values into the user hive for the multi-process tests and benchmarks:
//   hive_writer <go file> <prefix> <count>
// waits until <go file> exists (so that several writers start together), then
// writes <prefix><n> = n as a dword for n from 0 to count - 1. Exits 1 when a write
// failed.
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/hive_store.h"

int main(int argc, char** argv) {
    using namespace tw::platform;
    if (argc != 4) return 2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (access(argv[1], F_OK) != 0) {
        if (std::chrono::steady_clock::now() > deadline) return 3;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string prefix = argv[2];
    const int count = std::stoi(argv[3]);
    const HiveKeyRef key{HiveRoot::CurrentUser, "SOFTWARE\\Halvern Systems\\HLVN", HiveAccess::ReadWrite};
    int failures = 0;
    for (int n = 0; n < count; ++n) {
        if (!writeHiveValue(key, prefix + std::to_string(n),
                            HiveValue::makeDWord(static_cast<uint32_t>(n)))) {
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
