#pragma once

#include <span>
#include <string_view>

#include "lib/date_time.h"
#include "reporter/hardware/audit_facts.h"
#include "reporter/hardware/hardware_binding.h"

// How the audit's facts go into the document, section by section in the order the
// document holds them: ComputersHardware, CPUs, EnvironmentVars, Folders,
// IPAddresses, MACAdresses, MemoryDevices, Networks, OperatingSystem, USBDevices,
// PortSlots, Disks, Storages, Services. A wrapper element appears with its first
// item, so an empty section leaves none, except OperatingSystem, USBDevices and
// Storages, which are always there when their area was read. Areas that were not
// read are left out. Unknown values are written as empty text; the identifiers
// and references the receiver fills in are never written, nor is a product key.
namespace tw::hardware {

struct AuditContext {
    const AuditFacts& facts;
    TDateTime now;
};

struct AuditSection {
    std::string_view step;  // the progress message logged before the section
    void (*write)(const AuditContext& context, TXMLHardwareType& root);
};

std::span<const AuditSection> AuditSections();

}  // namespace tw::hardware
