#pragma once

#include <functional>
#include <string_view>

// Where trace lines go: the suite's equivalent of a debugger output. By default a
// line goes to stderr when TIDEWELL_DEBUG is set to anything but "" or "0", and is
// dropped otherwise. Tests (and a program that wants its own view) install a sink.
namespace tw::platform {

using DebugSink = std::function<void(std::string_view line)>;

// Sends one line (without its newline). Safe from any thread; lines never interleave.
void debugOut(std::string_view line);

// Replaces the sink; an empty function restores the default. Returns the old one.
DebugSink setDebugSink(DebugSink sink);

}  // namespace tw::platform
