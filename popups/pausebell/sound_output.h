#pragma once

#include <memory>
#include <string>

namespace tw {

// Where the reminder's sounds go. The reminder asks how many output devices there
// are and decides from that alone, never from how a playback went.
class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    virtual int outputDeviceCount() = 0;
    // Starts playing a WAV file and returns at once.
    virtual void play(const std::string& file) = 0;
    // One simple beep, without waiting.
    virtual void beep() = 0;
};

// The desktop's sound output through Qt Multimedia.
std::unique_ptr<SoundOutput> makeSystemSoundOutput();

}  // namespace tw
