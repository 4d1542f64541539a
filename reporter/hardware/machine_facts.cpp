/*
 * Reads the machine, its memory and its processors from kernel and firmware files fetched through
 * HardwareSources. cpuinfo and meminfo text becomes Fields, ordered name-value pairs searched by
 * field, and cpuinfo is also cut into per-processor blocks. Each public reader appends a sentence
 * to Problems for a fact it cannot learn, yet still returns whatever it did fill and leaves the
 * rest unset.
 */
#include "reporter/hardware/machine_facts.h"

#include <charconv>
#include <cmath>

#include "lib/os_info.h"
#include "lib/strings.h"

namespace tw::hardware {
namespace {

constexpr const char* kDmiFolder = "/sys/class/dmi/id/";

using Fields = std::vector<std::pair<std::string, std::string>>;

// The first pair with this name wins; a missing key and an empty value both give an empty string.
std::string field(const Fields& fields, std::string_view key) {
    for (const auto& [name, value] : fields) {
        if (name == key) return value;
    }
    return {};
}

// cpuinfo in blocks parted by empty lines: one per processor, and on some
// machines one more for the board.
std::vector<Fields> cpuinfoBlocks(std::string_view text) {
    // An entry with an empty name closes the open block; repeated ones open no extra blocks, and
    // the last unused block is dropped, so text without fields gives no blocks.
    std::vector<Fields> blocks(1);
    for (auto& entry : ColonFields(text)) {
        if (entry.first.empty()) {
            if (!blocks.back().empty()) blocks.emplace_back();
            continue;
        }
        blocks.back().push_back(std::move(entry));
    }
    if (blocks.back().empty()) blocks.pop_back();
    return blocks;
}

// Vendor V, family 6, model 158 and stepping 10 give "V Family 6 Model 158 Stepping 10"; a block
// with neither "cpu family" nor "CPU implementer" gives an empty name.
std::string genericName(const Fields& processor) {
    const std::string family = field(processor, "cpu family");
    if (!family.empty()) {
        return Trim(field(processor, "vendor_id") + " Family " + family + " Model " +
                    field(processor, "model") + " Stepping " + field(processor, "stepping"));
    }
    const std::string implementer = field(processor, "CPU implementer");
    if (implementer.empty()) return {};
    return "Implementer " + implementer + " Part " + field(processor, "CPU part") + " Revision " +
           field(processor, "CPU revision");
}

// Keeps the number before the first space and scales it: "2048 kB" gives 2097152. Nothing when the
// key is missing or the number does not parse.
std::optional<uint64_t> kilobytes(const Fields& meminfo, std::string_view key) {
    const std::string value = field(meminfo, key);
    if (value.empty()) return std::nullopt;
    const std::optional<uint64_t> number = ParseUnsigned(value.substr(0, value.find(' ')));
    if (!number) return std::nullopt;
    return *number * 1024;
}

// The user half of the virtual address space: "address sizes : 48 bits physical,
// 48 bits virtual" gives 2^47 bytes.
std::optional<uint64_t> userAddressSpace(std::string_view cpuinfo) {
    // Only the first "address sizes" line counts. Searching back from " bits virtual" finds the
    // space after the comma, so "48" is read; widths outside 2 to 64 are refused, which keeps the
    // shift within 64 bits.
    for (const auto& [name, value] : ColonFields(cpuinfo)) {
        if (name != "address sizes") continue;
        const size_t bits = value.find(" bits virtual");
        if (bits == std::string::npos) return std::nullopt;
        const size_t start = value.rfind(' ', bits - 1);
        const std::optional<int64_t> width =
            ParseInteger(value.substr(start == std::string::npos ? 0 : start + 1, bits - start - 1));
        if (!width || *width < 2 || *width > 64) return std::nullopt;
        return uint64_t{1} << (*width - 1);
    }
    return std::nullopt;
}

void readFirmware(const HardwareSources& sources, MachineFacts& machine) {
    const std::string dmi = kDmiFolder;
    // Stored one lower, so 1 becomes 0; a value below 1 or an unreadable file leaves chassisModel
    // unset.
    if (const std::optional<int64_t> chassis = ReadInteger(sources, dmi + "chassis_type");
        chassis && *chassis >= 1)
        machine.chassisModel = static_cast<int>(*chassis - 1);
    // Trimming drops the joining space when the vendor or the version is missing.
    machine.biosName =
        Trim(ReadValue(sources, dmi + "bios_vendor") + " " + ReadValue(sources, dmi + "bios_version"));
    machine.biosDate = ParseFirmwareDate(ReadValue(sources, dmi + "bios_date"));
    if (const std::optional<std::string> table = sources.ReadFile("/sys/firmware/dmi/tables/DMI"))
        machine.smbios = ParseSmbiosTables(*table);
}

}  // namespace

std::optional<TDateTime> ParseFirmwareDate(std::string_view text) {
    const std::string trimmed = Trim(text);
    const std::optional<int64_t> month = ParseInteger(ExtractField(1, trimmed, "/"));
    const std::optional<int64_t> day = ParseInteger(ExtractField(2, trimmed, "/"));
    std::optional<int64_t> year = ParseInteger(ExtractField(3, trimmed, "/"));
    // A fourth slash-separated field rejects the text, so exactly three fields must be present.
    if (!month || !day || !year || !ExtractField(4, trimmed, "/").empty()) return std::nullopt;
    // Two-digit years of old firmware: 80 to 99 are the 1900s.
    if (*year < 100) *year += *year >= 80 ? 1900 : 2000;
    // Checked after widening: "03/14/19" becomes 2019-03-14 and "12/01/85" becomes 1985-12-01. Day
    // 31 passes here for any month; whether the day exists is left to TryEncodeDate.
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *year > 9999) return std::nullopt;
    return TryEncodeDate(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day));
}

MachineFacts ReadMachine(const HardwareSources& sources, Problems& problems) {
    MachineFacts machine;
    machine.computerName = ReadValue(sources, "/proc/sys/kernel/hostname");
    machine.userName = sources.UserName();
    if (const std::optional<std::string> info = sources.ReadFile("/etc/machine-info"))
        machine.description = OsReleaseField(*info, "PRETTY_HOSTNAME");

    const std::optional<std::string> uptime = sources.ReadFile("/proc/uptime");
    const std::optional<std::string> stat = sources.ReadFile("/proc/stat");
    if (uptime) {
        // "12345.67 890.12" gives the field "12345.67", cut at the point to 12345 seconds.
        const std::string seconds = ExtractField(1, Trim(*uptime), " ");
        machine.upTimeSeconds = ParseInteger(seconds.substr(0, seconds.find('.')));
    }
    // A missing /proc/stat reads as empty text with no lines, so lastBoot stays unset and the
    // problem below is added; btime is seconds since 1970, turned into local time.
    for (const std::string& line : Lines(stat.value_or(""))) {
        if (line.starts_with("btime ")) {
            if (const std::optional<int64_t> boot = ParseInteger(line.substr(6)))
                machine.lastBoot = LocalDateTimeOfUnixTime(*boot);
        }
    }
    // Gaps in the firmware values read below add no problems.
    if (!machine.upTimeSeconds) problems.push_back("the time since the start is unknown (/proc/uptime)");
    if (!machine.lastBoot) problems.push_back("the start time is unknown (/proc/stat)");

    readFirmware(sources, machine);
    return machine;
}

MemoryFacts ReadMemory(const HardwareSources& sources, Problems& problems) {
    MemoryFacts memory;
    // Filled even when meminfo cannot be read.
    memory.pageSize = sources.PageSize();
    const std::optional<std::string> text = sources.ReadFile("/proc/meminfo");
    if (!text) {
        problems.push_back("/proc/meminfo cannot be read");
        return memory;
    }
    const Fields meminfo = ColonFields(*text);
    memory.physicalTotal = kilobytes(meminfo, "MemTotal");
    memory.physicalFree = kilobytes(meminfo, "MemAvailable");
    if (!memory.physicalFree) memory.physicalFree = kilobytes(meminfo, "MemFree");
    memory.pageFileTotal = kilobytes(meminfo, "SwapTotal");
    memory.pageFileFree = kilobytes(meminfo, "SwapFree");

    memory.virtualTotal = userAddressSpace(sources.ReadFile("/proc/cpuinfo").value_or(""));
    const std::optional<uint64_t> used =
        kilobytes(ColonFields(sources.ReadFile("/proc/self/status").value_or("")), "VmSize");
    // virtualFree is the address space left after this process's own VmSize: 2^47 bytes with
    // VmSize 204800 kB leaves 2^47 - 209715200. A missing value or a VmSize above the total leaves
    // it unset.
    if (memory.virtualTotal && used && *used <= *memory.virtualTotal)
        memory.virtualFree = *memory.virtualTotal - *used;
    return memory;
}

std::vector<ProcessorFacts> ReadProcessors(const HardwareSources& sources, Problems& problems) {
    std::vector<ProcessorFacts> processors;
    const std::optional<std::string> text = sources.ReadFile("/proc/cpuinfo");
    if (!text) {
        problems.push_back("/proc/cpuinfo cannot be read");
        return processors;
    }
    const std::vector<Fields> blocks = cpuinfoBlocks(*text);
    // The board block of some machines holds the serial number.
    std::string serialNumber;
    for (const Fields& block : blocks) {
        // A block without a "processor" key but with a Serial is the board block; the last such
        // block wins and its serial goes to every processor.
        if (field(block, "processor").empty() && !field(block, "Serial").empty())
            serialNumber = field(block, "Serial");
    }
    for (const Fields& block : blocks) {
        const std::string index = field(block, "processor");
        // The index text, checked here as an integer, is reused below in the cpufreq path.
        if (index.empty() || !ParseInteger(index)) continue;
        ProcessorFacts processor;
        processor.name = field(block, "model name");
        if (processor.name.empty()) processor.name = field(block, "Processor");
        processor.genericName = genericName(block);
        processor.marketingName = processor.name;
        processor.serialNumber = serialNumber;
        if (const std::string mhz = field(block, "cpu MHz"); !mhz.empty()) {
            // from_chars reads the point whatever the user's locale says.
            double value = 0;
            // "2394.454" rounds to 2394; a value that does not parse leaves the frequency unset
            // for the fallback below.
            if (std::from_chars(mhz.data(), mhz.data() + mhz.size(), value).ec == std::errc())
                processor.frequencyMhz = std::llround(value);
        }
        if (!processor.frequencyMhz) {
            const std::optional<int64_t> khz =
                ReadInteger(sources, "/sys/devices/system/cpu/cpu" + index + "/cpufreq/scaling_cur_freq");
            // The cpufreq value is in kHz, rounded to the nearest MHz: 2394454 gives (2394454 +
            // 500) / 1000 = 2394.
            if (khz) processor.frequencyMhz = (*khz + 500) / 1000;
        }
        processors.push_back(std::move(processor));
    }
    // Also reached when cpuinfo holds only a board block.
    if (processors.empty()) problems.push_back("/proc/cpuinfo names no processor");
    return processors;
}

}  // namespace tw::hardware
