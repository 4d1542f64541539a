#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reporter/hardware/audit_facts.h"
#include "reporter/hardware/source_text.h"

// The operating system: distribution and kernel, registration, time zone and
// locale, the environment, special folders and the Internet settings.
namespace tw::hardware {

OperatingSystemFacts ReadOperatingSystem(const HardwareSources& sources, Problems& problems);

// The locale whose names the audit reports: LC_ALL, else LANG, else the system's
// default from /etc/default/locale or /etc/locale.conf.
std::string LocaleName(const HardwareSources& sources);

// The system's time zone: /etc/timezone, else where /etc/localtime points.
std::string TimeZoneName(const HardwareSources& sources);

// The country and language of a locale name alone: "de_DE.UTF-8" gives DE and de.
HardwareSources::LocaleNames LocaleNamesFromName(std::string_view localeName);

// The desktop's default application for a URL scheme ("http", "mailto") from
// mimeapps.list text; empty when none is set.
std::string DefaultApplication(std::string_view mimeApps, std::string_view scheme);

// The desktop's folders of user-dirs.dirs as Name=path lines ("Desktop=/home/ann/
// Desktop"), $HOME replaced by Home.
std::vector<std::string> UserDirectoryLines(std::string_view userDirs, std::string_view home);

// The proxy servers of the environment as scheme=server lines, credentials removed.
std::vector<std::string> ProxyServers(const std::vector<std::string>& environment);

}  // namespace tw::hardware
