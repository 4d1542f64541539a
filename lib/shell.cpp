#include "lib/shell.h"

#include "lib/strings.h"
#include "platform/process.h"

namespace tw {

bool RunProcess(const std::string& program, const std::vector<std::string>& arguments) {
    return platform::startProcess(program, arguments) != nullptr;
}

bool OpenURL(std::string_view url) {
    const std::string address = LeftText(url, 400);
    for (const char* opener : {"xdg-open", "sensible-browser", "x-www-browser"}) {
        if (RunProcess(opener, {address})) return true;
    }
    return false;
}

}  // namespace tw
