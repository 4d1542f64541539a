/*
 * Installs a SIGPIPE handler that does nothing, with SA_RESTART, so a write to a closed pipe fails
 * with EPIPE instead of ending the process.
 */
#include "platform/broken_pipe.h"

#include <signal.h>

namespace tw::platform {

void outliveBrokenPipes() {
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace tw::platform
