#pragma once

#include <string>
#include <vector>

#include "reporter/hardware/audit_facts.h"
#include "reporter/hardware/source_text.h"

// The display adapter, the SCSI devices (the audit's ASPI adapters) and the printers.
namespace tw::hardware {

// The graphics card that drives the display: the boot display's card, else the
// first one; named by the hardware database, else by its driver and ids.
std::string ReadDisplayAdapter(const HardwareSources& sources);

// One entry per SCSI device (/sys/bus/scsi/devices/<host>:<channel>:<target>:<lun>).
std::vector<ScsiDeviceFacts> ReadScsiDevices(const HardwareSources& sources);

// The print queues as the audit writes them: addresses without user name or
// password, the user's default marked (names compared exactly).
std::vector<PrinterFacts> PrinterFactsOf(const PrinterList& list);

}  // namespace tw::hardware
