/*
 * Routes trace lines to an installed sink or, without one, to stderr when TIDEWELL_DEBUG is set.
 * One mutex guards both the sink and the writing, so a sink is never swapped mid-call and lines
 * never mix.
 */
#include "platform/debug_sink.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tw::platform {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

DebugSink& currentSink() {
    static DebugSink sink;
    return sink;
}

bool debugVariableSet() {
    // The variable is read again for each line, so changing it while running takes effect at once.
    const char* value = std::getenv("TIDEWELL_DEBUG");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

void debugOut(std::string_view line) {
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
    } else if (debugVariableSet()) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

DebugSink setDebugSink(DebugSink sink) {
    std::lock_guard lock(sinkMutex());
    DebugSink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

}  // namespace tw::platform
