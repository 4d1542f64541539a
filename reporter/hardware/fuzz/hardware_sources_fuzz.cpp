// Feeds arbitrary bytes to the readers of the audit's outside input: firmware
// tables, mount tables, systemctl listings and saved hardware documents.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reporter/hardware/drive_facts.h"
#include "reporter/hardware/hardware_document.h"
#include "reporter/hardware/service_facts.h"
#include "reporter/hardware/smbios.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    tw::hardware::ParseSmbiosTables(input);
    tw::hardware::DriveMounts(tw::hardware::ParseMountInfo(input));
    tw::hardware::ServiceFactsOf(tw::hardware::ParseServiceUnits(input, input));
    if (auto document = tw::hardware::HardwareDocument::Parse(input))
        document->Root().CPUs().Add().Set("CPUName", input);
    return 0;
}
