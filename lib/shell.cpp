/*
 * Starts other programs and tracks opening a web page or file through a chain of openers.
 * RunProcess starts a program and returns at once. UrlOpening keeps its running opener, and its
 * Check polls it; a non-zero exit starts the next opener. UrlOpening also records the first failed
 * opener, so Failure can explain the problem from that opener's name and exit code.
 */
#include "lib/shell.h"

#include <array>
#include <chrono>

#include "lib/strings.h"
#include "platform/process.h"

namespace tw {
namespace {

constexpr std::array<const char*, 3> kOpeners{"xdg-open", "sensible-browser", "x-www-browser"};
// A file goes to the desktop's program for its kind, which only xdg-open finds.
constexpr size_t kFileOpeners = 1;
// LeftText cuts at a whole UTF-8 character, so a page address can end slightly before byte 400.
constexpr size_t kMaxWebAddress = 400;

// xdg-open's exit codes: the file to open is missing; no tool to open it with.
constexpr int kXdgFileMissing = 2;
constexpr int kXdgToolMissing = 3;

}  // namespace

bool RunProcess(const std::string& program, const std::vector<std::string>& arguments) {
    // True only means the process started; its exit is never looked at.
    return platform::startProcess(program, arguments) != nullptr;
}

UrlOpening::UrlOpening(std::string_view url, Target target)
    : target_(target),
      address_(target == Target::WebPage ? LeftText(url, kMaxWebAddress) : std::string(url)) {
    // When no opener starts, state_ is already Failed and firstFailure_ is empty, which Failure
    // reports as no program found.
    startNext();
}

UrlOpening::~UrlOpening() = default;

void UrlOpening::startNext() {
    // The previous opener's handle is released before the next one starts.
    running_.reset();
    const size_t openers = target_ == Target::WebPage ? kOpeners.size() : kFileOpeners;
    while (next_ < openers) {
        runningName_ = kOpeners[next_++];
        running_ = platform::startProcess(runningName_, {address_});
        // An opener that cannot start is skipped without being recorded as a failure.
        if (running_) return;
    }
    state_ = State::Failed;
}

UrlOpening::State UrlOpening::Check() {
    if (state_ != State::Running) return state_;
    // A zero wait makes this a poll: a still-running opener leaves the state as Running.
    const std::optional<int> exitCode = running_->waitForExit(std::chrono::milliseconds(0));
    if (!exitCode) return state_;
    if (*exitCode == 0) {
        state_ = State::Opened;
        return state_;
    }
    // Only the first opener that ran and failed is recorded; the messages are built around
    // xdg-open's codes.
    if (!firstFailure_) firstFailure_.emplace(runningName_, *exitCode);
    startNext();
    return state_;
}

std::string UrlOpening::Failure() const {
    const bool page = target_ == Target::WebPage;
    const std::string what = (page ? "The page " : "The file ") + address_ + " cannot be opened: ";
    if (!firstFailure_) {
        return what + "no program to open it was found (xdg-open, from the package xdg-utils" +
               (page ? ", or a web browser)." : ").");
    }
    const auto& [opener, code] = *firstFailure_;
    if (opener == kOpeners[0] && code == kXdgFileMissing) return what + "it does not exist.";
    if (!page && code == kXdgToolMissing) return what + "no program to open it is installed.";
    // A first failure recorded for an opener other than xdg-open means xdg-open never started.
    if (opener != kOpeners[0] || code == kXdgToolMissing) {
        return what +
               "no web browser was found. Install one (for example the package firefox-esr) "
               "or choose one as the desktop's web browser.";
    }
    // Any other xdg-open exit code is reported as it is.
    return what + "the desktop could not open it (" + opener + " ended with code " + std::to_string(code) +
           ").";
}

}  // namespace tw
