/*
 * Builds the about box's computed texts: the notice line with its span of years, a memory size in
 * kilobytes, and the machine's total memory as sysinfo reports it.
 */
#include "console/core/about_texts.h"

#include <sys/sysinfo.h>

#include "lib/float_format.h"

namespace tw {
namespace {

constexpr int kFirstYear = 2024;

}  // namespace

std::string NoticeLine(int year) {
    const std::string years = year > kFirstYear ? std::to_string(kFirstYear) + "-" + std::to_string(year)
                                                : std::to_string(kFirstYear);
    return "Copyright \u00a9 " + years + " Halvern Systems";
}

std::string PhysicalMemoryText(std::uint64_t bytes) {
    // The division is done on integers before the conversion, so 1,535 bytes give 1 KB.
    return FormatFloat("#,###\" KB\"", static_cast<double>(bytes / 1024));
}

std::uint64_t TotalPhysicalMemory() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    return static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
}

}  // namespace tw
