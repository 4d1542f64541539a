#include "popups/sound/sound_output.h"

#include <dlfcn.h>

#include <QApplication>

#include "lib/logger.h"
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
    const std::string path = programFolder + kSoundModuleFileName;
    // Kept loaded for the rest of the program: the output's code lives in it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        TLogger::Trace(std::string("[SOUND] No sound output: ") + dlerror());
        return std::make_unique<NoSoundOutput>();
    }
    using Factory = SoundOutput* (*)();
    const auto factory = reinterpret_cast<Factory>(dlsym(module, kSoundModuleFactory));
    if (factory == nullptr) {
        TLogger::Trace("[SOUND] No sound output: " + path + " has no " + kSoundModuleFactory);
        return std::make_unique<NoSoundOutput>();
    }
    return std::unique_ptr<SoundOutput>(factory());
}

}  // namespace tw
