#pragma once

namespace tw::platform {

// A pop-up's output goes through a pipe that the agent reads; once the agent has
// ended, the pop-up's next line would end it by SIGPIPE, in the middle of a break.
// After this call such a write fails instead and the program goes on. A handler that
// does nothing rather than an ignored signal: programs started from the process get
// the signal's default back, as they would not an ignored one.
void outliveBrokenPipes();

}  // namespace tw::platform
