#include "popups/pausebell/show_reminder.h"

#include <QEventLoop>
#include <QTimer>

#include "popups/pausebell/reminder_form.h"
#include "popups/pausebell/sound_output.h"

namespace tw {
namespace {

// With only the sound switched on, the program stays this long so the sound can play.
constexpr int kSoundOnlyWaitMs = 1000;

void playReminderSound(const std::string& soundFile, SoundOutput& sound) {
    const SoundPlan plan = PlanReminderSound(soundFile, sound.outputDeviceCount());
    if (!plan.file.empty()) sound.play(plan.file);
    for (int i = 0; i < plan.beeps; ++i)
        sound.beep();
}

}  // namespace

int ShowReminder(const ReminderArguments& arguments, const std::string& programFolder, SoundOutput& sound) {
    TStretchPadRemMsg form(arguments, programFolder);
    if (!form.setup()) return 0;
    const ReminderSetup& setup = *form.setup();
    if (setup.useSound) playReminderSound(setup.soundFile, sound);

    QEventLoop loop;
    QObject::connect(&form, &TStretchPadRemMsg::finished, &loop, &QEventLoop::quit);
    if (setup.useVisual) {
        form.show();
    } else if (setup.useSound) {
        QTimer::singleShot(kSoundOnlyWaitMs, &loop, &QEventLoop::quit);
    } else {
        return 0;
    }
    loop.exec();
    return 0;
}

}  // namespace tw
