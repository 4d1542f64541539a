#pragma once

#include <string>
#include <string_view>
#include <vector>

// Starting other programs and opening web addresses.
namespace tw {

// Starts Program with Arguments and returns at once; each argument reaches the
// program as given (no command line is split, no shell runs). True when it started.
bool RunProcess(const std::string& program, const std::vector<std::string>& arguments = {});

// Opens an address in the user's browser: at most its first 400 bytes are passed,
// to xdg-open, then to sensible-browser or x-www-browser when that cannot start.
// True when one of them started; most callers ignore it, as nothing tells whether
// the started program then found a browser.
bool OpenURL(std::string_view url);

}  // namespace tw
