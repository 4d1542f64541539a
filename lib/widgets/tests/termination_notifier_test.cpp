// The notifier hears SIGINT and SIGTERM in the event loop, and a program Qt starts
// meanwhile begins with both at their defaults.
#include "lib/widgets/termination_notifier.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QProcess>
#include <QSignalSpy>
#include <cstring>

#include "lib/files.h"
#include "testsupport/signal_state.h"

namespace tw::testing {
namespace {

TEST(TerminationNotifier, HearsTheSignalsInTheEventLoop) {
    TerminationNotifier stop;
    QSignalSpy heard(&stop, &TerminationNotifier::terminated);
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        kill(getpid(), signal);
        ASSERT_TRUE(heard.wait(10000));
        EXPECT_EQ(heard.takeFirst().at(0).toInt(), signal);
    }
}

TEST(TerminationNotifier, ProgramsQtStartsBeginWithTheSignalsAtTheirDefaults) {
    TerminationNotifier stop;
    const SignalProbe probe(GetTempFolder() + "probe");
    QProcess process;
    process.start(QString::fromStdString(probe.path()), {});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(HeldTerminationSignals(probe.awaitStatus()), "");
}

}  // namespace
}  // namespace tw::testing
