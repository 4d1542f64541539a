#pragma once

#include <QObject>

class QSocketNotifier;

namespace tw {

// Hears SIGINT and SIGTERM in the Qt event loop, through the descriptor of
// platform::catchTerminationSignals (called in main before any thread starts), so
// that a program asked to end closes its windows and returns from main instead of
// dying where it stands. A signal that came before the notifier was made is heard
// once the loop runs. One at a time: they share the process's one descriptor.
class TerminationNotifier : public QObject {
    Q_OBJECT

  public:
    explicit TerminationNotifier(QObject* parent = nullptr);

  signals:
    void terminated(int signal);

  private:
    void read();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tw
