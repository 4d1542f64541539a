#pragma once

#include <vector>

#include "reporter/hardware/audit_facts.h"
#include "reporter/hardware/source_text.h"

// The machine as the kernel and the firmware describe it: names, start time,
// firmware (DMI and SMBIOS), memory and processors.
namespace tw::hardware {

MachineFacts ReadMachine(const HardwareSources& sources, Problems& problems);
MemoryFacts ReadMemory(const HardwareSources& sources, Problems& problems);
// One entry per logical processor.
std::vector<ProcessorFacts> ReadProcessors(const HardwareSources& sources, Problems& problems);

// A firmware date as SMBIOS writes it, month first: "03/14/2019" or "03/14/19".
std::optional<TDateTime> ParseFirmwareDate(std::string_view text);

}  // namespace tw::hardware
