/*
 * Chooses the pop-ups' sound output at run time. When the sound server probe fails, or the sound
 * module or its factory cannot be found, the result is a silent output that reports no devices and
 * only beeps; otherwise the module's factory builds the real output.
 */
#include "popups/sound/sound_output.h"

#include <QApplication>

#include "lib/logger.h"
#include "platform/shared_module.h"
#include "popups/sound/sound_server.h"

namespace tw {
namespace {

class NoSoundOutput : public SoundOutput {
  public:
    int outputDeviceCount() override { return 0; }
    void play(const std::string&) override {}
    void beep() override { QApplication::beep(); }
};

}  // namespace

std::unique_ptr<SoundOutput> loadSoundOutput(const std::string& programFolder) {
    if (!SoundServerReachable()) {
        TLogger::Trace("[SOUND] No sound server: beeping instead");
        return std::make_unique<NoSoundOutput>();
    }
    using Factory = SoundOutput* (*)();
    std::string problem;
    const auto factory = reinterpret_cast<Factory>(
        platform::moduleSymbol(programFolder + kSoundModuleFileName, kSoundModuleFactory, &problem));
    // The reason filled in by moduleSymbol goes to the trace before falling back to beeping.
    if (factory == nullptr) {
        TLogger::Trace("[SOUND] No sound output: " + problem);
        return std::make_unique<NoSoundOutput>();
    }
    // The object the factory returns is handed to the unique_ptr, which owns it from here on.
    return std::unique_ptr<SoundOutput>(factory());
}

}  // namespace tw
