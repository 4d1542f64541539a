#include "popups/pausebell/sound_output.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "lib/widgets/qt_convert.h"

namespace tw {
namespace {

class QtSoundOutput : public SoundOutput {
  public:
    int outputDeviceCount() override { return static_cast<int>(QMediaDevices::audioOutputs().size()); }

    void play(const std::string& file) override {
        // Kept alive here: the effect stops when it is destroyed.
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(toQString(file)));
        effect_->play();
    }

    void beep() override { QApplication::beep(); }

  private:
    std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace

std::unique_ptr<SoundOutput> makeSystemSoundOutput() {
    return std::make_unique<QtSoundOutput>();
}

}  // namespace tw
