// Writes the reminder sounds as WAV files (16-bit mono PCM) into a folder:
//   tone-generator <folder>
// Each sound is a short chime of bell-like notes, quieter or louder by its use.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 22050;

struct Note {
    double startSeconds;
    double frequency;
};

struct Chime {
    const char* fileName;
    double seconds;
    double loudness;  // 0..1 of full scale
    double decay;     // how fast each note fades, per second
    std::vector<Note> notes;
};

// A bell-like note: a few partials above the fundamental, a 5 ms attack and an
// exponential fade.
double bell(double t, double frequency, double decay) {
    if (t < 0) return 0;
    constexpr double kTwoPi = 2 * std::numbers::pi;
    const double attack = std::min(1.0, t / 0.005);
    const double envelope = attack * std::exp(-decay * t);
    const double partials = std::sin(kTwoPi * frequency * t) + 0.35 * std::sin(kTwoPi * 2.0 * frequency * t) +
                            0.12 * std::sin(kTwoPi * 3.01 * frequency * t) * std::exp(-3 * t);
    return envelope * partials / 1.47;
}

std::vector<int16_t> render(const Chime& chime) {
    const auto count = static_cast<size_t>(chime.seconds * kSampleRate);
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double value = 0;
        for (const Note& note : chime.notes)
            value += bell(t - note.startSeconds, note.frequency, chime.decay);
        // Notes overlap: keep the sum inside full scale, and fade the last 20 ms out.
        const double tail = std::min(1.0, (chime.seconds - t) / 0.02);
        value = std::clamp(value * chime.loudness * tail, -1.0, 1.0);
        samples[i] = static_cast<int16_t>(std::lround(value * 32767));
    }
    return samples;
}

void put16(std::ofstream& out, uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, uint32_t value) {
    put16(out, static_cast<uint16_t>(value & 0xFFFF));
    put16(out, static_cast<uint16_t>(value >> 16));
}

bool writeWave(const std::string& path, const std::vector<int16_t>& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);  // the format chunk's size
    put16(out, 1);   // PCM
    put16(out, 1);   // mono
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2);  // bytes per second
    put16(out, 2);                // bytes per sample frame
    put16(out, 16);               // bits per sample
    out.write("data", 4);
    put32(out, dataBytes);
    for (const int16_t sample : samples)
        put16(out, static_cast<uint16_t>(sample));
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tone-generator <folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    // Pitches: C5 523.25, E5 659.25, G5 783.99, C6 1046.5 Hz.
    const std::vector<Chime> chimes = {
        {"Very Soft.WAV", 0.9, 0.18, 4.5, {{0, 659.25}}},
        {"soft.wav", 1.1, 0.40, 4.0, {{0, 659.25}, {0.18, 523.25}}},
        {"pause.wav", 1.5, 0.75, 3.5, {{0, 783.99}, {0.16, 659.25}, {0.32, 523.25}}},
        {"stretchpad.wav", 1.7, 0.75, 3.0, {{0, 523.25}, {0.13, 659.25}, {0.26, 783.99}, {0.39, 1046.5}}},
    };
    for (const Chime& chime : chimes) {
        if (!writeWave(folder + chime.fileName, render(chime))) {
            std::fprintf(stderr, "tone-generator: cannot write %s%s\n", folder.c_str(), chime.fileName);
            return 1;
        }
    }
    return 0;
}
