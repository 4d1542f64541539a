#pragma once

#include <string>

namespace tw {

// The computer's host name; empty when it cannot be read.
std::string GetLocalComputerName();

// The logon name of the user running the process, blanks trimmed; empty when it
// cannot be read.
std::string GetLocalUserName();

}  // namespace tw
