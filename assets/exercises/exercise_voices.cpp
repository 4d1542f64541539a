// Speaks the exercises' instructions and packs the recordings into the cabinet the
// administration server hands out: exercise-voices <cabinet> <work folder>
// writes ex1.wav .. ex11.wav into the work folder with espeak-ng, then the cabinet.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/exercises/cabinet_writer.h"
#include "popups/stretchpad/core/exercise_table.h"

extern char** environ;

namespace {

// A calm, clear voice at an unhurried pace: the person listens while moving.
bool speak(const std::string& text, const std::string& wavFile) {
    std::vector<std::string> words = {"espeak-ng", "-v", "en-gb", "-s",    "145",
                                      "-g",        "4",  "-w",    wavFile, text};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: exercise-voices <cabinet> <work folder>\n");
        return 2;
    }
    const std::string cabinetPath = argv[1];
    const std::string work = std::string(argv[2]) + "/";
    std::filesystem::create_directories(work);
    std::vector<tw::cabinet::Member> members;
    for (const tw::Exercise& exercise : tw::Exercises()) {
        std::string text(exercise.instruction);
        std::replace(text.begin(), text.end(), '\r', ' ');
        const std::string file = work + std::string(exercise.voiceFile);
        if (!speak(text, file)) {
            std::fprintf(stderr, "exercise-voices: espeak-ng could not speak %s\n", file.c_str());
            return 1;
        }
        std::ostringstream bytes;
        bytes << std::ifstream(file, std::ios::binary).rdbuf();
        members.push_back({std::string(exercise.voiceFile), bytes.str()});
    }
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::string error;
    if (!tw::cabinet::WriteCabinet(cabinetPath, members, error)) {
        std::fprintf(stderr, "exercise-voices: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
