#pragma once

#include <string>
#include <string_view>

// One line that names the operating system, for the about box and the hardware
// audit: the distribution's name and the kernel release, as in
// "Debian GNU/Linux 12 (bookworm) (Kernel: 6.1.0-18-amd64)".
namespace tw {

std::string GetOsVersionText();

// The line for a given os-release text and kernel release: PRETTY_NAME, else NAME
// and VERSION, else "Linux"; " (Kernel: " + release + ")" when the release is known.
std::string OsVersionText(std::string_view osRelease, std::string_view kernelRelease);

// The value of one os-release field, its quotes and escapes removed; empty when the
// field is missing.
std::string OsReleaseField(std::string_view osRelease, std::string_view field);

}  // namespace tw
