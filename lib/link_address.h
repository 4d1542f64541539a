#pragma once

#include <string>
#include <string_view>

// The addresses hyperlink labels open.
namespace tw {

enum TLinkType { ltCUSTOM, ltHTTP, ltMAIL, ltFTP, ltNews };

// The address a link of Type opens for Target: a web address gets "http://" in
// front unless it already holds "htt" in any case; a mail address becomes a
// "mailto:" address with the subject, percent-encoded, when there is one; FTP and
// news addresses get their scheme. Empty for ltCUSTOM, which opens nothing.
std::string BuildLinkAddress(TLinkType type, std::string_view target, std::string_view mailSubject = {});

// Every byte but the unreserved characters (A-Z a-z 0-9 - . _ ~) as %XX.
std::string PercentEncoded(std::string_view text);

}  // namespace tw
