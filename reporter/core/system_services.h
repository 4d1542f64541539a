#pragma once

#include <string_view>

// Whether a system service is installed, by its systemd unit file: <name>.service
// in one of the unit folders ($SYSTEMD_UNIT_PATH when set, a trailing ':' adding
// the usual ones; else /etc/systemd/system, /run/systemd/system,
// /usr/local/lib/systemd/system, /usr/lib/systemd/system and /lib/systemd/system).
// Names are matched without regard to case, as service names are where the suite
// came from. Only the local machine (an empty Machine) can be asked; a name that is
// empty or holds anything but letters, digits and "-_.@:\" is never found.
namespace tw {

bool ServiceExists(std::string_view machine, std::string_view serviceName);

}  // namespace tw
