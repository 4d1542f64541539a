#pragma once

#include <memory>
#include <string>

namespace tw {

// Where the pop-ups' sounds go. A pop-up asks how many output devices there are and
// decides from that alone, never from how a playback went.
class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    virtual int outputDeviceCount() = 0;
    // Starts playing a WAV file and returns at once.
    virtual void play(const std::string& file) = 0;
    // One simple beep, without waiting.
    virtual void beep() = 0;
};

// The desktop's sound output. It lives in a module of its own beside the programs
// (Qt Multimedia and the sound system's libraries take longer to load than the
// whole reminder takes to appear), loaded on first use. Without the module, or
// without a sound server to play to, there is no output device: the pop-ups then
// only beep.
inline constexpr const char* kSoundModuleFileName = "PopupSound.so";
// The module's one exported function: a new SoundOutput the caller owns.
inline constexpr const char* kSoundModuleFactory = "tidewellMakeSoundOutput";
std::unique_ptr<SoundOutput> loadSoundOutput(const std::string& programFolder);

}  // namespace tw
