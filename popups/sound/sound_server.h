#pragma once

namespace tw {

// Whether a sound server can be reached, asked once per process and quietly. Without
// one, the desktop's sound library only complains on the terminal at every start and
// plays nothing, so the pop-ups beep instead. A server named by PULSE_SERVER is taken
// on trust when it is not a local socket; otherwise the local sockets the sound
// server listens on (its runtime folder, then the system-wide one) must accept a
// connection.
bool SoundServerReachable();

}  // namespace tw
