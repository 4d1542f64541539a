#include "popups/pausebell/show_reminder.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "lib/files.h"
#include "lib/logger.h"
#include "lib/widgets/termination_notifier.h"
#include "popups/pausebell/core/reminder_reader.h"
#include "popups/pausebell/reminder_form.h"
#include "popups/sound/sound_output.h"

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

int ShowReminder(const ReminderArguments& arguments, const std::string& programFolder) {
    // The form tells the caller its window before anything is read or played.
    TStretchPadRemMsg form(arguments.caller, programFolder);
    // The program lives in Addins/; the suite's language files beside Addins/.
    std::optional<ReminderSetup> read =
        ReadReminderSetup(arguments.kind, programFolder, GetInstallationPath() + "language/");
    if (!read) return 0;
    // Without Close, only the caller ends the reminder; a caller other than the agent
    // (the console's Task menu) never does, so the person must be able to.
    if (!CallerClosesTheReminder(arguments.caller)) read->showClose = true;
    form.setReminder(*read);
    const ReminderSetup& setup = *read;
    std::unique_ptr<SoundOutput> sound;
    const auto startSound = [&] {
        sound = loadSoundOutput(programFolder);
        playReminderSound(setup.soundFile, *sound);
    };

    QEventLoop loop;
    QObject::connect(&form, &TStretchPadRemMsg::finished, &loop, &QEventLoop::quit);
    // Asked to end (the session closes, someone presses Ctrl+C): at once, cleanly.
    TerminationNotifier stop;
    QObject::connect(&stop, &TerminationNotifier::terminated, &loop, [&loop](int signal) {
        TLogger::Trace("[REMINDER] Signal " + std::to_string(signal));
        loop.quit();
    });
    if (setup.useVisual) {
        if (setup.useSound)
            QObject::connect(&form, &TStretchPadRemMsg::shown, &loop, startSound, Qt::QueuedConnection);
        form.show();
    } else if (setup.useSound) {
        startSound();
        QTimer::singleShot(kSoundOnlyWaitMs, &loop, &QEventLoop::quit);
    } else {
        return 0;
    }
    loop.exec();
    return 0;
}

}  // namespace tw
