#pragma once

#include <string>
#include <string_view>

// What the hardware audit keeps out of the document it sends: the user name and
// password of addresses, and the values of environment variables that look like
// secrets.
namespace tw::hardware {

// What stands in place of a masked value; it survives FilterEnvChars.
inline constexpr std::string_view kMaskedValue = "(MASKED)";

// Text with the user information ("user:password@") of every "scheme://" address in
// it removed: "http://ann:pw@proxy:3128/" gives "http://proxy:3128/".
std::string StripUrlCredentials(std::string_view text);

// The same for a proxy setting, which may also be written without a scheme
// ("ann:pw@proxy:3128").
std::string StripProxyCredentials(std::string_view text);

// True when the name holds TOKEN, SECRET, PASSWORD, PASSWD, KEY, CREDENTIAL or AUTH,
// in any case.
bool LooksSecret(std::string_view name);

// A NAME=value line of the environment as the audit may keep it: the value masked
// when the name looks secret, credentials stripped from addresses otherwise.
std::string SafeEnvironmentLine(std::string_view line);

}  // namespace tw::hardware
