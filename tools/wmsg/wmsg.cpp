// wmsg: a command-line peer on the window-message bus, for tests and for people
// who want to see or poke the messages the programs exchange.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_bus.h"

namespace {

using namespace tw::platform;

// Printed to stdout for --help or -h, and to stderr when no command is given.
const char* const kUsage = R"(Usage: wmsg <command> [arguments] [options]

Commands:
  listen [--class NAME] [--caption TEXT] [--reply N] [--announce WINDOW,MESSAGE,WPARAM]
        Be a top-level window and print each message it receives as one line,
        until it receives WM_CLOSE or is interrupted. The first line is
        "ready window=<handle>". Sent messages are answered with N (default 0).
        --announce posts MESSAGE with WPARAM and the new window's handle as
        lParam to WINDOW once the window is ready (as a pop-up reports itself).
  post <window> <message> [wParam] [lParam] [--repeat N]
        Post the message; with --repeat, N times with lParam counting up.
  send <window> <message> [wParam] [lParam] [--timeout MS] [--block]
        Send the message and print the window's result (time-out 5000 ms).
        --block serves nothing else while waiting.
  broadcast <message> [wParam] [lParam]
        Post the message to every top-level window.
  copydata <window> <dwData> <text> [--sender HANDLE] [--timeout MS]
        Send WM_COPYDATA with the text (no terminating NUL) and print the result.
  find <class> [caption]
        Print the handle of the newest live window of that class (and caption),
        compared without case; exit status 1 when there is none.

<window> is a handle in decimal (65535 is every top-level window). <message> is a
number (decimal or 0x...), WM_CLOSE, WM_COPYDATA, WM_USER+n, WM_APP+n, or else the
name of a registered message. wParam and lParam are numbers, 0 when left out.

Each received message is printed as
  <post|send> window=<handle> message=<number> [name=<registered name>]
      wParam=<n> lParam=<n> [dwData=<n> size=<bytes> text="<text>"]
on one line; the text has \\, \", \n, \r, \t and other control bytes escaped.
)";

struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;  // --name value, or "" for switches
};

// Words not starting with "--", and a bare "--", stay positional in their order; options taking a
// value consume the next word whatever it is. For "post 5 WM_CLOSE --repeat 3" the positional
// words are post, 5 and WM_CLOSE, and --repeat maps to 3. A repeated option keeps its last value.
std::optional<Arguments> parseArguments(int argc, char** argv) {
    static const std::map<std::string, bool> known = {
        {"--class", true},   {"--caption", true}, {"--reply", true},  {"--repeat", true},
        {"--timeout", true}, {"--block", false},  {"--sender", true}, {"--announce", true},
    };
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // rfind from position 0 is a starts-with test.
        if (word.rfind("--", 0) != 0 || word == "--") {
            arguments.positional.push_back(word);
            continue;
        }
        const auto option = known.find(word);
        if (option == known.end()) {
            std::fprintf(stderr, "wmsg: unknown option %s\n", word.c_str());
            // An unknown option stops parsing; main then exits with status 2.
            return std::nullopt;
        }
        if (option->second && i + 1 >= argc) {
            std::fprintf(stderr, "wmsg: %s needs a value\n", word.c_str());
            return std::nullopt;
        }
        // A switch is stored with an empty value, so callers test for it by presence, not by
        // content.
        arguments.options[word] = option->second ? argv[++i] : "";
    }
    return arguments;
}

// The whole text must be consumed: "0x1F" gives 31, while "12ab", an empty text or a value out of
// T's range gives nothing. The hex prefix counts only when digits follow, so "0x" alone is read in
// base 10 and rejected at the x.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    T value{};
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || code != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Tried in order: a plain number, the two fixed names, WM_USER+n or WM_APP+n, and last a
// registered name. "WM_USER+5" gives WM_USER plus 5; a prefix with an unreadable offset falls
// through to registration.
std::optional<std::uint32_t> parseMessage(const std::string& text) {
    if (const auto number = parseNumber<std::uint32_t>(text)) return number;
    if (text == "WM_CLOSE") return WM_CLOSE;
    if (text == "WM_COPYDATA") return WM_COPYDATA;
    for (const auto& [prefix, base] : {std::pair{"WM_USER+", WM_USER}, std::pair{"WM_APP+", WM_APP}}) {
        if (text.rfind(prefix, 0) == 0) {
            const auto offset =
                parseNumber<std::uint32_t>(std::string_view(text).substr(std::strlen(prefix)));
            if (offset) return base + *offset;
        }
    }
    // Any other text is registered as a message name, so it fails only when registration returns
    // 0.
    const std::uint32_t registered = RegisterWindowMessage(text);
    if (registered == 0) return std::nullopt;
    return registered;
}

// Gives the escaping the usage text promises: other control bytes and DEL become \xHH with
// upper-case hex, so byte 0x01 prints as \x01. Bytes from 0x80 up pass through unchanged.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
                    out += code;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// Prints the line format given in the usage text; the name appears only when the message is a
// registered one, and the copy-data fields only for WM_COPYDATA.
void printMessage(const Message& message) {
    std::string line = std::string(message.sent ? "send" : "post") +
                       " window=" + std::to_string(message.window) +
                       " message=" + std::to_string(message.message);
    const std::string name = registeredMessageName(message.message);
    if (!name.empty()) line += " name=" + name;
    line += " wParam=" + std::to_string(message.wParam) + " lParam=" + std::to_string(message.lParam);
    if (message.message == WM_COPYDATA) {
        line += " dwData=" + std::to_string(message.copyDataTag) +
                " size=" + std::to_string(message.data.size()) + " text=\"" + escaped(message.data) + "\"";
    }
    std::printf("%s\n", line.c_str());
    // Flushed at once so that a program reading a pipe sees each message as it arrives.
    std::fflush(stdout);
}

// Returns exit status 1, so a command can return the result of fail directly.
int fail(const std::string& text) {
    std::fprintf(stderr, "wmsg: %s\n", text.c_str());
    return 1;
}

// Creates the window, prints its handle, sends any announcement, then dispatches bus messages
// until WM_CLOSE arrives or SIGINT or SIGTERM is read from the signal descriptor.
int listen(const Arguments& arguments, int signalFd) {
    const auto option = [&](const char* name) {
        const auto found = arguments.options.find(name);
        return found == arguments.options.end() ? std::string() : found->second;
    };
    const std::string replyText = option("--reply");
    // No --reply, or an empty value, gives 0; any other value must parse as a number.
    const auto reply = replyText.empty() ? std::optional<LResult>(0) : parseNumber<LResult>(replyText);
    if (!reply) return fail("--reply needs a number");
    bool closed = false;
    std::string error;
    const auto window = WindowEndpoint::create(
        option("--class"), option("--caption"),
        [&](const Message& message) {
            printMessage(message);
            if (message.message == WM_CLOSE) closed = true;
            return *reply;
        },
        &error);
    if (!window) return fail(error);
    // Printed and flushed before anything else, so a test can read the handle before it posts to
    // the window.
    std::printf("ready window=%u\n", window->handle());
    std::fflush(stdout);
    // Split at the first two commas: "123,WM_USER+1,7" posts WM_USER+1 to 123 with wParam 7 and
    // this window's handle as lParam. Without a first comma the second search also fails; a third
    // comma leaves text that will not parse as wParam.
    if (const std::string announce = option("--announce"); !announce.empty()) {
        const std::size_t first = announce.find(',');
        const std::size_t second = announce.find(',', first == std::string::npos ? first : first + 1);
        if (second == std::string::npos) return fail("--announce needs WINDOW,MESSAGE,WPARAM");
        const auto to = parseNumber<WindowHandle>(announce.substr(0, first));
        const auto message = parseMessage(announce.substr(first + 1, second - first - 1));
        const auto code = parseNumber<WParam>(announce.substr(second + 1));
        if (!to || !message || !code) return fail("--announce needs WINDOW,MESSAGE,WPARAM");
        if (!PostMessage(*to, *message, *code, window->handle())) return fail(lastBusError());
    }
    // Waits on two descriptors: the bus's wake-up descriptor and the descriptor that reports
    // interruptions.
    pollfd watched[2] = {{messageWakeFd(), POLLIN, 0}, {signalFd, POLLIN, 0}};
    while (!closed) {
        // A failed poll, such as one cut short, is simply retried.
        if (poll(watched, 2, -1) < 0) continue;
        // An interruption ends the loop without dispatching what is pending; the status is 0
        // either way.
        if (watched[1].revents != 0) break;
        DispatchMessages();
    }
    return 0;
}

struct Target {
    WindowHandle window = 0;
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

// Reads [window] message [wParam] [lParam] from the positional arguments after the command.
std::optional<Target> parseTarget(const std::vector<std::string>& words, bool withWindow) {
    // With a window, words[1] is the handle and the message is words[2]; a broadcast reads the
    // message from words[1]. From there one to three words are allowed, so "post 42 WM_CLOSE 1"
    // sends wParam 1 and lParam 0.
    const std::size_t first = withWindow ? 2 : 1;
    if (words.size() < first + 1 || words.size() > first + 3) return std::nullopt;
    Target target;
    if (withWindow) {
        const auto window = parseNumber<WindowHandle>(words[1]);
        if (!window) return std::nullopt;
        target.window = *window;
    } else {
        // The broadcast handle, which the usage text gives as 65535.
        target.window = HWND_BROADCAST;
    }
    const auto message = parseMessage(words[first]);
    const auto wParam = words.size() > first + 1 ? parseNumber<WParam>(words[first + 1]) : WParam{0};
    const auto lParam = words.size() > first + 2 ? parseNumber<LParam>(words[first + 2]) : LParam{0};
    // All three parts are checked together; any unreadable one rejects the whole target.
    if (!message || !wParam || !lParam) return std::nullopt;
    target.message = *message;
    target.wParam = *wParam;
    target.lParam = *lParam;
    return target;
}

// No --timeout gives 5000 ms; a value must be an unsigned 32-bit count of milliseconds.
std::optional<std::chrono::milliseconds> timeoutOption(const Arguments& arguments) {
    const auto found = arguments.options.find("--timeout");
    if (found == arguments.options.end()) return std::chrono::milliseconds(5000);
    const auto value = parseNumber<std::uint32_t>(found->second);
    if (!value) return std::nullopt;
    return std::chrono::milliseconds(*value);
}

// Also serves broadcast, which takes --repeat too. Each post adds its index to lParam, so lParam
// 10 with --repeat 3 posts 10, 11 and 12; a repeat of 0 posts nothing and succeeds, and the first
// failing post ends the command.
int post(const Arguments& arguments, bool withWindow) {
    const auto target = parseTarget(arguments.positional, withWindow);
    if (!target) return fail("bad window, message or parameter (see --help)");
    std::uint64_t repeat = 1;
    if (const auto found = arguments.options.find("--repeat"); found != arguments.options.end()) {
        const auto value = parseNumber<std::uint64_t>(found->second);
        if (!value) return fail("--repeat needs a number");
        repeat = *value;
    }
    for (std::uint64_t i = 0; i < repeat; ++i) {
        if (!PostMessage(target->window, target->message, target->wParam,
                         target->lParam + static_cast<LParam>(i))) {
            return fail(lastBusError());
        }
    }
    return 0;
}

// --block picks SMTO_BLOCK, otherwise SMTO_NORMAL; the window's result is printed to stdout only
// when the send succeeds.
int send(const Arguments& arguments) {
    const auto target = parseTarget(arguments.positional, true);
    const auto timeout = timeoutOption(arguments);
    if (!target || !timeout) return fail("bad window, message, parameter or time-out (see --help)");
    const unsigned flags = arguments.options.count("--block") != 0 ? SMTO_BLOCK : SMTO_NORMAL;
    LResult result = 0;
    if (!SendMessageTimeout(target->window, target->message, target->wParam, target->lParam, flags, *timeout,
                            &result)) {
        return fail(lastBusError());
    }
    std::printf("%d\n", result);
    return 0;
}

// Needs exactly four positional words, the command, the window, dwData and the text; the sender is
// 0 unless --sender gives one.
int copyData(const Arguments& arguments) {
    const auto& words = arguments.positional;
    const auto window = words.size() == 4 ? parseNumber<WindowHandle>(words[1]) : std::nullopt;
    const auto tag = words.size() == 4 ? parseNumber<std::uint64_t>(words[2]) : std::nullopt;
    const auto timeout = timeoutOption(arguments);
    WindowHandle sender = 0;
    if (const auto found = arguments.options.find("--sender"); found != arguments.options.end()) {
        const auto value = parseNumber<WindowHandle>(found->second);
        // A bad --sender is reported before any check of the positional words.
        if (!value) return fail("--sender needs a window handle");
        sender = *value;
    }
    if (!window || !tag || !timeout) return fail("bad window, dwData or time-out (see --help)");
    LResult result = 0;
    if (!SendCopyData(*window, sender, *tag, words[3], SMTO_NORMAL, *timeout, &result))
        return fail(lastBusError());
    std::printf("%d\n", result);
    return 0;
}

// A caption given as an empty word is passed on as empty text, which differs from leaving it out.
int find(const Arguments& arguments) {
    const auto& words = arguments.positional;
    if (words.size() < 2 || words.size() > 3) return fail("find needs a class and may have a caption");
    const std::optional<std::string_view> caption =
        words.size() == 3 ? std::optional<std::string_view>(words[2]) : std::nullopt;
    const WindowHandle window = FindWindow(words[1], caption);
    // FindWindow gives 0 when no window matches, and fail then makes the exit status 1.
    if (window == 0) return fail("no such window");
    std::printf("%u\n", window);
    return 0;
}

}  // namespace

// --help or -h anywhere, even where an option's value would go, prints the usage and exits 0
// before anything else is parsed.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    // Interruptions are read from a descriptor so that a listening window can
    // withdraw itself; blocked before the bus starts its thread, which inherits that.
    sigset_t interrupts;
    // SIGINT and SIGTERM are blocked and then read through signalfd, and this comes before any bus
    // call.
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &interrupts, nullptr);
    const int signalFd = signalfd(-1, &interrupts, SFD_CLOEXEC);

    const auto arguments = parseArguments(argc, argv);
    // Usage errors exit with 2, keeping 1 for commands that fail.
    if (!arguments) return 2;
    const auto& words = arguments->positional;
    if (words.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string& command = words[0];
    if (command == "listen") return listen(*arguments, signalFd);
    if (command == "post") return post(*arguments, true);
    if (command == "broadcast") return post(*arguments, false);
    if (command == "send") return send(*arguments);
    if (command == "copydata") return copyData(*arguments);
    if (command == "find") return find(*arguments);
    return fail("unknown command \"" + command + "\" (see --help)");
}
