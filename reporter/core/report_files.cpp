/*
 * Small path helpers for the report; the version lookup always yields empty text.
 */
#include "reporter/core/report_files.h"

namespace tw {

std::string GetParentFolder(std::string_view path) {
    if (path == "/") return "/";
    // "/opt/app/" drops its '/' to become "/opt/app", whose last '/' gives "/opt/".
    if (!path.empty() && path.back() == '/') path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return std::string(path);
    return std::string(path.substr(0, slash + 1));
}

std::string GetFileVersionText(const std::string&) {
    return {};
}

}  // namespace tw
