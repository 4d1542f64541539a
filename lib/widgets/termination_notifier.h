#pragma once

#include <QObject>

class QSocketNotifier;

namespace tw {

// Hears SIGINT and SIGTERM in the Qt event loop (the process must have blocked them
// first, with BlockTerminationSignals), so that a program asked to end closes its
// windows and returns from main instead of dying where it stands.
class TerminationNotifier : public QObject {
    Q_OBJECT

  public:
    explicit TerminationNotifier(QObject* parent = nullptr);
    ~TerminationNotifier() override;

  signals:
    void terminated(int signal);

  private:
    void read();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tw
