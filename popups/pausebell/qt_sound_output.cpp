// The sound output module (PausebellSound.so): reminder sounds through Qt Multimedia.
#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "lib/widgets/qt_convert.h"
#include "popups/pausebell/sound_output.h"

namespace tw {
namespace {

class QtSoundOutput : public SoundOutput {
  public:
    int outputDeviceCount() override { return static_cast<int>(QMediaDevices::audioOutputs().size()); }

    void play(const std::string& file) override {
        // Kept here: the effect stops when it is destroyed.
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(toQString(file)));
        effect_->play();
    }

    void beep() override { QApplication::beep(); }

  private:
    std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace
}  // namespace tw

extern "C" __attribute__((visibility("default"))) tw::SoundOutput* tidewellMakeSoundOutput() {
    return new tw::QtSoundOutput;
}
