/*
 * Loads the reminder's sound output from a shared module in the program folder: dlopen brings it
 * in and dlsym finds its factory function, whose result the caller then owns. When the module
 * cannot be opened or lacks the factory, the reason is traced and a fallback is returned that
 * reports no devices, ignores files and beeps through Qt.
 */
#include "popups/pausebell/sound_output.h"

#include <dlfcn.h>

#include <QApplication>

#include "lib/logger.h"

namespace tw {
namespace {

class NoSoundOutput : public SoundOutput {
  public:
    int outputDeviceCount() override { return 0; }
    void play(const std::string&) override {}
    // Even without the module, a beep still reaches the desktop.
    void beep() override { QApplication::beep(); }
};

}  // namespace

std::unique_ptr<SoundOutput> loadSoundOutput(const std::string& programFolder) {
    const std::string path = programFolder + kSoundModuleFileName;
    // Kept loaded for the rest of the program: the output's code lives in it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        TLogger::Trace(std::string("[REMINDER] No sound output: ") + dlerror());
        return std::make_unique<NoSoundOutput>();
    }
    using Factory = SoundOutput* (*)();
    const auto factory = reinterpret_cast<Factory>(dlsym(module, kSoundModuleFactory));
    if (factory == nullptr) {
        TLogger::Trace("[REMINDER] No sound output: " + path + " has no " + kSoundModuleFactory);
        return std::make_unique<NoSoundOutput>();
    }
    return std::unique_ptr<SoundOutput>(factory());
}

}  // namespace tw
