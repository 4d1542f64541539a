// A program tests start, themselves or through a library, to see which signals it
// began with: it copies its status text (/proc/self/status) to its own path +
// ".status", by way of a temporary file so that no reader sees half of it, and ends.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main() {
    const std::string record = std::filesystem::read_symlink("/proc/self/exe").string() + ".status";
    {
        std::ifstream status("/proc/self/status", std::ios::binary);
        std::ofstream(record + ".tmp", std::ios::binary) << status.rdbuf();
    }
    return std::rename((record + ".tmp").c_str(), record.c_str()) == 0 ? 0 : 1;
}
