// A small program the process tests start: it reports what it was given.
//   child_probe args <file> <arg>...   writes each argument, NUL-terminated
//   child_probe fds <file>             writes the numbers of its open descriptors
//   child_probe exit <code>            exits with that code
//   child_probe sleep <ms>             sleeps, then exits 0
//   child_probe say <text>             writes the text on its standard output, then on its error
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    if (mode == "args") {
        std::ofstream out(argv[2], std::ios::binary);
        for (int i = 3; i < argc; ++i)
            out << argv[i] << '\0';
        return 0;
    }
    if (mode == "fds") {
        std::ofstream out(argv[2]);
        DIR* dir = opendir("/proc/self/fd");
        const int own = dirfd(dir);
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && std::stoi(name) != own) out << name << '\n';
        }
        closedir(dir);
        return 0;
    }
    if (mode == "exit") return std::atoi(argv[2]);
    if (mode == "sleep") {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        return 0;
    }
    if (mode == "say") {
        std::printf("%s\n", argv[2]);
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", argv[2]);
        return 0;
    }
    return 2;
}
