// Feeds arbitrary request targets to the mapping and checks that whatever it
// agrees to serve stays inside the served areas.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "adminserver/request_target.h"

namespace {

bool staysInside(const std::string& path) {
    if (path.rfind("wren/", 0) != 0 && path.rfind("install/", 0) != 0) return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    for (size_t start = 0;;) {
        const size_t end = path.find('/', start);
        const std::string_view segment = std::string_view(path).substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tw::TargetMapping mapping =
        tw::mapRequestTarget(std::string_view(reinterpret_cast<const char*>(data), size));
    if (mapping.verdict == tw::TargetVerdict::serve && !staysInside(mapping.relativePath)) std::abort();
    return 0;
}
