#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reporter/hardware/audit_facts.h"

// The system's services as the audit reports them: systemd's service units with
// the state and start codes of the document.
namespace tw::hardware {

// 2 stopped, 4 start pending, 8 stop pending, 16 running; a unit the service
// manager has not loaded is stopped.
int ServiceStatusCode(std::string_view activeState);
// 8 started at boot (enabled), 16 on demand, 32 disabled (masked).
int ServiceStartCode(std::string_view fileState);

// One entry per unit, by unit name: its description (the unit's name without
// ".service" when it has none) with the two codes.
std::vector<ServiceFacts> ServiceFactsOf(const std::vector<ServiceRecord>& records);

// The service units of systemctl's plain listings: "list-units --all" (unit, load,
// active and sub state, description) and "list-unit-files" (unit, file state);
// template units are left out.
std::vector<ServiceRecord> ParseServiceUnits(std::string_view listUnits, std::string_view listUnitFiles);

}  // namespace tw::hardware
