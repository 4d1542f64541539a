/*
 * Turns the lines wmsg listen prints into WmsgLine values and reads them from the running
 * listener. WmsgListener starts the peer with "listen" put before the given options and insists
 * that its first line announces the window handle. WmsgWindow reads further lines under one
 * deadline, keeps each parsed line in seen_ in arrival order, and lets a caller search from an
 * earlier index before reading more.
 */
#include "testsupport/wmsg_window.h"

#include <stdexcept>

namespace tw::testing {

namespace {

// The value after "key=" up to the next blank.
std::optional<std::string> field(const std::string& line, const std::string& key) {
    // The key must follow a blank, so "wParam=" is not found inside another key; with no later
    // blank the value runs to the end of the line, as in " message=74" giving "74".
    const std::size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return std::nullopt;
    const std::size_t start = at + key.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        // "\xHH" needs two characters after the x and becomes one byte, e.g. "\x00" becomes the
        // NUL the caller cuts at.
        if (c == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            // Any other escaped character stands for itself, so "\\" gives one backslash and "\""
            // a quote.
            out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
        }
    }
    return out;
}

}  // namespace

std::optional<WmsgLine> ParseWmsgLine(const std::string& line) {
    WmsgLine parsed;
    // Only lines starting with "send " or "post " are messages; any other line gives nullopt.
    if (line.rfind("send ", 0) == 0) {
        parsed.sent = true;
    } else if (line.rfind("post ", 0) != 0) {
        return std::nullopt;
    }
    const auto message = field(line, "message");
    const auto wParam = field(line, "wParam");
    const auto lParam = field(line, "lParam");
    // message, wParam and lParam are required; name and dwData are optional.
    if (!message || !wParam || !lParam) return std::nullopt;
    parsed.message = static_cast<std::uint32_t>(std::stoul(*message));
    parsed.name = field(line, "name").value_or("");
    parsed.wParam = std::stoull(*wParam);
    parsed.lParam = std::stoll(*lParam);
    // The text is read only when dwData is present; start + 7 skips ` text="` and the length drops
    // the closing quote, so the text must end the line.
    if (const auto dwData = field(line, "dwData")) {
        parsed.dwData = std::stoull(*dwData);
        const std::size_t start = line.find(" text=\"");
        if (start != std::string::npos) {
            const std::string text = unescaped(line.substr(start + 7, line.size() - start - 8));
            parsed.text = text.substr(0, text.find('\0'));
        }
    }
    return parsed;
}

WmsgListener::WmsgListener(std::vector<std::string> options)
    : process(WMSG, [&] {
          options.insert(options.begin(), "listen");
          return options;
      }()) {
    const auto line = process.readLine();
    const std::string prefix = "ready window=";
    // Any other first line, or none at all, means the window handle is unknown, so construction
    // fails.
    if (!line || line->rfind(prefix, 0) != 0) throw std::runtime_error("wmsg listen did not start");
    window = static_cast<unsigned>(std::stoul(line->substr(prefix.size())));
}

WmsgWindow::WmsgWindow(std::vector<std::string> options) : listener_(std::move(options)) {}

std::optional<WmsgLine> WmsgWindow::waitFor(const std::function<bool(const WmsgLine&)>& match,
                                            std::chrono::milliseconds timeout) {
    // One deadline for the whole call: each read only gets the time still left.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        const auto line = listener_.process.readLine(left);
        if (!line) return std::nullopt;
        const auto parsed = ParseWmsgLine(*line);
        // Lines that are not messages are neither kept nor matched.
        if (!parsed) continue;
        // Kept before matching, so lines that do not match now can still be found later by
        // sawOrWaitFor.
        seen_.push_back(*parsed);
        if (match(*parsed)) return parsed;
    }
}

std::optional<WmsgLine> WmsgWindow::sawOrWaitFor(std::size_t since,
                                                 const std::function<bool(const WmsgLine&)>& match) {
    // Returns the earliest kept match at or after Since; a Since past the end skips straight to
    // reading, with the default timeout.
    for (std::size_t i = since; i < seen_.size(); ++i) {
        if (match(seen_[i])) return seen_[i];
    }
    return waitFor(match);
}

}  // namespace tw::testing
