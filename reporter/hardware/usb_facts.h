#pragma once

#include <string>
#include <vector>

#include "reporter/hardware/audit_facts.h"
#include "reporter/hardware/source_text.h"

// The USB devices connected to the computer (/sys/bus/usb/devices), hubs and host
// controllers left out.
namespace tw::hardware {

std::vector<UsbDeviceFacts> ReadUsbDevices(const HardwareSources& sources);

// The name of a USB class code.
std::string UsbClassName(int code);

}  // namespace tw::hardware
