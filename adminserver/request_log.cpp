/*
 * Formats one request as a single log line and writes it through the shared logger, with a
 * severity chosen from the status.
 */
#include "adminserver/request_log.h"

namespace tw {
namespace {

std::string escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Space, control bytes, DEL, non-ASCII bytes and the quote become %XX in upper-case hex,
        // so é (C3 A9) gives %C3%A9; '%' itself passes unchanged.
        if (byte < 0x21 || byte > 0x7e || c == '"') {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string requestLogLine(const RequestRecord& record) {
    // The remote address and the reason go into the line unescaped.
    std::string line = std::string(record.remoteAddress) + " \"" + escaped(record.method) + " " +
                       escaped(record.target) + "\" " + std::to_string(record.status) + " " +
                       std::to_string(record.length);
    if (!record.reason.empty()) line += " (" + std::string(record.reason) + ")";
    return line;
}

void RequestLog::write(const RequestRecord& record) {
    const TErrorCode code = record.status >= 500 ? ecError : record.status >= 400 ? ecWarning : ecInfo;
    note(requestLogLine(record), code);
}

void RequestLog::note(std::string_view message, TErrorCode code) {
    std::lock_guard guard(lock_);
    logger_.Log(message, dlStandard, code);
}

}  // namespace tw
