#pragma once

#include <string_view>

// Names in the kernel's abstract socket namespace. A name is held by binding a
// socket to it: it lives in no folder, so nothing done to files takes it away, and
// the kernel frees it when its holder ends, however it ends. Any user may bind any
// name, so who holds one is asked of the kernel's socket table.
namespace tw::platform {

enum class AbstractNameHolder {
    nobody,
    thisUser,
    otherUser,
    unknown,  // the kernel's socket table could not be read
};

// Who holds Name now.
AbstractNameHolder abstractNameHolder(std::string_view name);

// A datagram socket bound at Name (O_CLOEXEC), which holds it until closed; -1
// with errno set (EADDRINUSE: another socket holds it).
int bindAbstractName(std::string_view name);

}  // namespace tw::platform
