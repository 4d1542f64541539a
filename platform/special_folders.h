#pragma once

#include <string>

// The per-user and per-program folders of the desktop. Each is an absolute path
// without a trailing '/', or empty when it cannot be worked out.
namespace tw::platform {

// $HOME when it is absolute, else the home folder of the user's password entry.
std::string homeFolder();

// $XDG_DATA_HOME when it is absolute, else ~/.local/share.
std::string userDataHome();

// $XDG_CONFIG_HOME when it is absolute, else ~/.config.
std::string userConfigHome();

// $TMPDIR when it is absolute, else /tmp.
std::string tempFolder();

// The folder holding the running program file (/proc/self/exe).
std::string programFolder();

// The suite's installation folder: the program folder, or its parent for the
// programs that live in its Addins subfolder (the pop-ups and the agent).
std::string installationFolder();
std::string installationFolderOf(const std::string& programFolder);

}  // namespace tw::platform
