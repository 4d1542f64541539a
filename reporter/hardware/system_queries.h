#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reporter/hardware/hardware_sources.h"

// The two services of the running system the audit asks: the print service and
// the service manager.
namespace tw::hardware {

// The print queues of the local CUPS server with the user's default queue;
// nothing when no server answers.
std::optional<PrinterList> QueryCupsPrinters();

// The service units as systemctl lists them; nothing, with the reason in Problem,
// when systemctl cannot be run or fails.
std::optional<std::vector<ServiceRecord>> QuerySystemdServices(std::string* problem);

}  // namespace tw::hardware
