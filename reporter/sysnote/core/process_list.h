#pragma once

#include <atomic>
#include <string>
#include <vector>

// The running processes as the report lists them, read from /proc.
namespace tw {

// Appends one line per process, in process-number order: its name, its program's
// full path (empty where this user may not see it) and the account it runs as,
// joined by commas. False, with the lines so far, when /proc cannot be read or
// Abort was set.
bool ListProcesses(std::vector<std::string>& list, const std::atomic<bool>& abort);

// Text from outside (a file or program name) made fit for one report line: every
// control character becomes '?', so no name can start a line of its own.
std::string OneLine(std::string text);

}  // namespace tw
