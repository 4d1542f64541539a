// A peer the bus tests run as a second process, for what wmsg does not do:
//   bus_peer hold-mutex <name>   prints "held" and keeps the lock until killed, or
//                                prints "refused" and ends
//   bus_peer send-back           a window ("ready window=<handle>") that answers a
//                                sent message by first sending the same message back
//                                to the window in its lParam, and returns that
//                                window's result + 1
//   bus_peer register <prefix> <count>
//                                registers the names <prefix>0 to <prefix><count - 1>
//                                and prints "registered <n>", then the first refusal
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/message_bus.h"
#include "platform/named_mutex.h"

using namespace tw::platform;

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "hold-mutex" && argc == 3) {
        const auto mutex = NamedMutex::acquire(argv[2]);
        std::printf("%s\n", mutex ? "held" : "refused");
        std::fflush(stdout);
        if (!mutex) return 1;
        for (;;)
            pause();
    }
    if (mode == "register" && argc == 4) {
        const int count = std::stoi(argv[3]);
        int registered = 0;
        std::string refusal;
        for (int n = 0; n < count; ++n) {
            if (RegisterWindowMessage(argv[2] + std::to_string(n)) != 0) {
                ++registered;
            } else if (refusal.empty()) {
                refusal = lastBusError();
            }
        }
        std::printf("registered %d\n%s\n", registered, refusal.c_str());
        return 0;
    }
    if (mode == "send-back") {
        const auto window =
            WindowEndpoint::create("BusPeer", "send-back", [](const Message& message) -> LResult {
                if (!message.sent) return 0;
                LResult result = 0;
                if (!SendMessageTimeout(static_cast<WindowHandle>(message.lParam), message.message,
                                        message.wParam, 0, SMTO_NORMAL, std::chrono::seconds(10), &result)) {
                    return -1;
                }
                return result + 1;
            });
        if (!window) return 1;
        std::printf("ready window=%u\n", window->handle());
        std::fflush(stdout);
        for (;;) {
            WaitMessage(std::chrono::seconds(1));
            DispatchMessages();
        }
    }
    return 2;
}
