// The sound output module (PopupSound.so): the pop-ups' sounds through Qt Multimedia.
#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "lib/widgets/qt_convert.h"
#include "popups/sound/sound_output.h"

namespace tw {
namespace {

// The sound library reports a server it cannot reach on the terminal, at every
// start. Whether a server is there was decided before this module was loaded; should
// it go away after that, the pop-ups stay quiet on the terminal all the same.
QtMessageHandler previousHandler = nullptr;

void quietAboutTheServer(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("PulseAudioService:"))) return;
    if (previousHandler != nullptr) previousHandler(type, context, message);
}

class QtSoundOutput : public SoundOutput {
  public:
    QtSoundOutput() { previousHandler = qInstallMessageHandler(quietAboutTheServer); }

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
