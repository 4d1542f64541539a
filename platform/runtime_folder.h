#pragma once

#include <string>

// The private per-user folder where the running programs meet: the window-message
// bus sockets and the named locks live here.
namespace tw::platform {

// $TIDEWELL_RUNTIME_DIR, else $XDG_RUNTIME_DIR/tidewell, else /tmp/tidewell-<uid>
// (relative values are ignored), without a trailing '/'. The folder is created with
// mode 0700 when missing (its parent must exist). Empty, with the reason in Error,
// when it cannot be created or is unsafe: a symbolic link, another user's, or open
// to other users.
std::string runtimeFolder(std::string* error = nullptr);

// The runtime folder as above, checked and opened (O_CLOEXEC); -1 with the reason
// in Error. Work inside it through the descriptor, so that the folder checked is the
// folder used.
int openRuntimeFolder(std::string* path = nullptr, std::string* error = nullptr);

// Makes Path a folder only its owner, the current user, can use: creates it with
// mode 0700 when missing and checks it as runtimeFolder does. Returns an open
// descriptor of the checked folder (O_CLOEXEC), or -1 with the reason in Error.
int openPrivateFolder(const std::string& path, std::string* error = nullptr);

}  // namespace tw::platform
