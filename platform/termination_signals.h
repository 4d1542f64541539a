#pragma once

#include <optional>

namespace tw::platform {

// SIGINT and SIGTERM, heard in a program's own loop so that it ends in order. A
// handler writes their number to a pipe the loop watches, and any thread may take
// them. They are never blocked nor ignored: every thread and every program started
// from the process, by the suite or by a library (D-Bus autolaunch, xdg-open), would
// inherit that, and such a program could not be ended by them.

// Catches both signals for the whole process, once, and returns the descriptor that
// is readable while a caught signal waits to be taken (non-blocking, close-on-exec);
// every later call returns the same one. Also unblocks them, should the program have
// been started with them blocked: called first thing in main, before any thread
// starts, every thread inherits that. -1 when the pipe cannot be made; the signals
// are then left at their defaults and end the program where it stands.
int catchTerminationSignals();

// The first signal waiting on Fd (SIGINT or SIGTERM), taking the others that wait
// with it; nothing when none waits.
std::optional<int> takeTerminationSignal(int fd);

}  // namespace tw::platform
