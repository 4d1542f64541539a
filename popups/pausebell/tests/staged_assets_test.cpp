// The reminder's sounds and quotes as the build stages them, and the sound output
// that plays them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "popups/core/quotes.h"
#include "popups/core/reminder_sounds.h"
#include "popups/sound/sound_output.h"

namespace tw {
namespace {

// Staged add-ins folder under TIDEWELL_STAGE_DIR; these tests need a staged build.
const std::string kAddins = std::string(TIDEWELL_STAGE_DIR) + "/Addins/";

// Reads Width bytes at At as a little-endian number: bytes 0x10 0x27 give 0x2710 = 10000.
uint32_t little(const std::string& bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
    return value;
}

// The loudest sample of a 16-bit mono PCM WAV file; -1 when the file is not one.
int peakOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Accepted only if all of these hold. The data chunk starts directly at byte 36. The RIFF size
    // is the file length - 8 and the data size is the length - 44. The format is 1 and the channel
    // count 1, with 16 bits per sample. Any other layout returns -1.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        little(bytes, 4, 4) != bytes.size() - 8 || little(bytes, 20, 2) != 1 || little(bytes, 22, 2) != 1 ||
        little(bytes, 34, 2) != 16 || bytes.compare(36, 4, "data") != 0 ||
        little(bytes, 40, 4) != bytes.size() - 44)
        return -1;
    int peak = 0;
    // Samples are read as signed 16-bit values; abs(-32768) still fits in int.
    for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
        const auto sample = static_cast<int16_t>(little(bytes, at, 2));
        peak = std::max(peak, std::abs(int{sample}));
    }
    return peak;
}

// Each kind's codes 1 to 3 must each be louder than the one before. quieter starts at 0, so a code
// whose file is not such a WAV (-1) fails too.
TEST(StagedAssets, EverySoundOfTheTableIsAWaveFileLouderByItsCode) {
    for (const ReminderKind kind : {ReminderKind::MicroPause, ReminderKind::ExerciseBreak}) {
        int quieter = 0;
        for (int32_t code = 1; code <= 3; ++code) {
            const std::string file =
                kAddins + std::string(kSoundsFolder) + std::string(*ReminderSoundName(kind, code));
            const int peak = peakOf(file);
            EXPECT_GT(peak, quieter) << file;
            quieter = peak;
        }
    }
}

TEST(StagedAssets, TheWisdomQuotesAreOnePerLine) {
    const auto quotes = ReadQuotesFile(kAddins + "Quotes/Wisdom.txt");
    ASSERT_TRUE(quotes);
    // At least 20 quotes, and none empty.
    EXPECT_GE(quotes->size(), 20u);
    for (const std::string& quote : *quotes)
        EXPECT_FALSE(quote.empty());
}

TEST(SoundOutput, WithoutTheModuleThereIsNoDevice) {
    // Even without the module, an object comes back with 0 devices, and beep() must return
    // normally.
    const auto none = loadSoundOutput("/nonexistent/");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->outputDeviceCount(), 0);
    none->beep();

    const auto system = loadSoundOutput(kAddins);
    ASSERT_NE(system, nullptr);
    // Only >= 0: a build machine may have no output device.
    EXPECT_GE(system->outputDeviceCount(), 0);
    system->play(kAddins + "Sounds/pause.wav");  // returns at once, device or not
}

}  // namespace
}  // namespace tw
