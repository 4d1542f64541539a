/*
 * Removes user names and passwords from text the audit keeps. StripUrlCredentials walks each "://"
 * in turn and rewrites only the address that follows it. StripProxyCredentials also handles a
 * proxy written without a scheme. SafeEnvironmentLine uses the variable's name to choose between
 * masking the whole value and stripping credentials from its addresses.
 */
#include "reporter/hardware/secret_text.h"

#include "lib/strings.h"

namespace tw::hardware {
namespace {

// The user information ends at the last "@" before the end of the authority.
std::string withoutUserInfo(std::string_view address) {
    // The address's authority ends at the first path, query, fragment or whitespace character, or
    // at the end. Only an "@" inside that part counts, so "ann@host/a@b" gives "host/a@b".
    const size_t authorityEnd = std::min(address.find_first_of("/?# \t"), address.size());
    // With rfind, a password that itself holds "@" stays within the part that is dropped:
    // "a:p@ss@host" gives "host".
    const size_t at = address.substr(0, authorityEnd).rfind('@');
    if (at == std::string_view::npos) return std::string(address);
    return std::string(address.substr(at + 1));
}

bool endsWithProxy(std::string_view name) {
    constexpr std::string_view kSuffix = "_proxy";
    // The name is compared without regard to case, so both "http_proxy" and "HTTPS_PROXY" get
    // proxy handling.
    return name.size() >= kSuffix.size() && SameText(name.substr(name.size() - kSuffix.size()), kSuffix);
}

}  // namespace

std::string StripUrlCredentials(std::string_view text) {
    std::string result;
    size_t position = 0;
    while (true) {
        // Each pass handles one address. The text up to and including "://" is copied unchanged,
        // and only the token after it, up to the next space or tab, is rewritten.
        const size_t marker = text.find("://", position);
        if (marker == std::string_view::npos) break;
        const size_t authority = marker + 3;
        result.append(text.substr(position, authority - position));
        const size_t end = std::min(text.find_first_of(" \t", authority), text.size());
        const std::string rest = withoutUserInfo(text.substr(authority, end - authority));
        result += rest;
        position = end;
    }
    result.append(text.substr(position));
    return result;
}

std::string StripProxyCredentials(std::string_view text) {
    // A value with any "://" is handled address by address. Otherwise the whole value is taken as
    // one bare "user:pw@host".
    if (text.find("://") != std::string_view::npos) return StripUrlCredentials(text);
    return withoutUserInfo(text);
}

bool LooksSecret(std::string_view name) {
    const std::string upper = UpperCase(name);
    // These are plain substring tests, so "MONKEY" and "AUTHOR" are masked as well.
    for (std::string_view word : {"TOKEN", "SECRET", "PASSWORD", "PASSWD", "KEY", "CREDENTIAL", "AUTH"}) {
        if (upper.find(word) != std::string::npos) return true;
    }
    return false;
}

std::string SafeEnvironmentLine(std::string_view line) {
    // A variable's name ends at its first "=", whatever its value holds.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::string(line);
    const std::string_view name = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    // A secret-looking name masks the whole value, even when that value is an address.
    if (LooksSecret(name)) return std::string(name) + "=" + std::string(kMaskedValue);
    return std::string(name) + "=" +
           (endsWithProxy(name) ? StripProxyCredentials(value) : StripUrlCredentials(value));
}

}  // namespace tw::hardware
