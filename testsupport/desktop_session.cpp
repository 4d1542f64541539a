/*
 * Drives one program through a framed desktop session. It starts the program and waits up to 30 s
 * for the titled window. It then polls the frame for up to 5 s until the caller's check holds,
 * closes the window through the window manager and collects the exit code.
 */
#include "testsupport/desktop_session.h"

#include <signal.h>

#include <chrono>

#include "testsupport/peer_process.h"
#include "testsupport/wait_until.h"

namespace tw::testing {

FramedSession OpenAndCloseOnTheDesktop(XDisplay* display, const std::string& program,
                                       const std::string& title,
                                       const std::function<bool(const ScreenRect&)>& settled) {
    using namespace std::chrono_literals;
    PeerProcess process(program, {}, PeerOptions{PeerOutput::None, true});
    FramedSession session;
    XWindow window = 0;
    const bool shown = WaitUntil([&] { return (window = FindWindowNamed(display, title, true)) != 0; }, 30s);
    // When the window never shows, the program is ended with SIGTERM so that an exit code is still
    // reported while frame stays empty.
    if (!shown) {
        process.signal(SIGTERM);
        session.exitCode = process.wait();
        return session;
    }
    WaitUntil(
        [&] {
            session.frame = FrameRectOf(display, window);
            return session.frame && settled(*session.frame);
        },
        5s);
    CloseAsTheWindowManagerDoes(display, window);
    session.exitCode = process.wait();
    return session;
}

}  // namespace tw::testing
