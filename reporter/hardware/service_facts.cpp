/*
 * Turns systemctl's plain-text listings into service records and then into the audit's service
 * entries. ParseServiceUnits merges "list-units" and "list-unit-files" lines into one record per
 * unit, keyed in a map so the result comes out sorted by name. ServiceFactsOf then maps each
 * record's active state and file state to the document's numeric codes. A unit that appears in
 * only one listing keeps an empty state for the other, which the code functions treat as stopped
 * or on demand.
 */
#include "reporter/hardware/service_facts.h"

#include <algorithm>
#include <map>

#include "lib/strings.h"
#include "reporter/hardware/source_text.h"

namespace tw::hardware {
namespace {

constexpr std::string_view kServiceSuffix = ".service";

// Splits off at most Count fields separated by spaces or tabs. Rest receives what follows them,
// with leading blanks skipped. Example: "a.service loaded active running Foo Bar" with a count of
// 4 gives the four states and the rest "Foo Bar".
std::vector<std::string_view> tokens(std::string_view line, size_t count, std::string_view* rest) {
    std::vector<std::string_view> result;
    size_t position = 0;
    while (result.size() < count) {
        position = line.find_first_not_of(" \t", position);
        if (position == std::string_view::npos) break;
        const size_t end = std::min(line.find_first_of(" \t", position), line.size());
        result.push_back(line.substr(position, end - position));
        position = end;
    }
    if (rest != nullptr) {
        // When the loop stopped because no fields were left, position is npos and the rest is
        // empty. Otherwise the blanks after the last field are skipped.
        const size_t start =
            position == std::string_view::npos ? line.size() : line.find_first_not_of(" \t", position);
        *rest = start == std::string_view::npos ? std::string_view() : line.substr(start);
    }
    return result;
}

// Failed units carry a marker ("●" or "*") before their name.
std::string_view withoutMarker(std::string_view line) {
    // A line of blanks gives an empty view, which yields no fields and is skipped.
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    line.remove_prefix(start);
    for (std::string_view marker : {"\xE2\x97\x8F", "*"}) {
        if (line.starts_with(marker)) return line.substr(marker.size());
    }
    return line;
}

bool isServiceUnit(std::string_view unit) {
    return unit.ends_with(kServiceSuffix) && unit.find("@.") == std::string_view::npos;
}

}  // namespace

int ServiceStatusCode(std::string_view activeState) {
    // Any other state, including "inactive", "failed" or an empty one from a unit known only to
    // list-unit-files, counts as stopped (2).
    if (activeState == "active" || activeState == "reloading" || activeState == "refreshing") return 16;
    if (activeState == "activating") return 4;
    if (activeState == "deactivating") return 8;
    return 2;
}

int ServiceStartCode(std::string_view fileState) {
    // Disabled, static and empty file states all fall through to 16.
    if (fileState == "enabled" || fileState == "enabled-runtime") return 8;
    if (fileState == "masked" || fileState == "masked-runtime") return 32;
    return 16;
}

std::vector<ServiceFacts> ServiceFactsOf(const std::vector<ServiceRecord>& records) {
    // The records are sorted by unit name on a copy, so callers get the same order whatever order
    // they pass.
    std::vector<ServiceRecord> sorted = records;
    std::ranges::sort(sorted, {}, &ServiceRecord::unit);
    std::vector<ServiceFacts> services;
    for (const ServiceRecord& record : sorted) {
        ServiceFacts service;
        service.displayName = record.description;
        // Without a description, "cron.service" is shown as "cron".
        if (service.displayName.empty()) {
            service.displayName = record.unit;
            if (service.displayName.ends_with(kServiceSuffix))
                service.displayName.resize(service.displayName.size() - kServiceSuffix.size());
        }
        service.status = ServiceStatusCode(record.activeState);
        service.startUp = ServiceStartCode(record.fileState);
        services.push_back(std::move(service));
    }
    return services;
}

std::vector<ServiceRecord> ParseServiceUnits(std::string_view listUnits, std::string_view listUnitFiles) {
    // The map merges both listings into one record per unit name and yields the records in name
    // order.
    std::map<std::string, ServiceRecord> units;
    for (const std::string& line : Lines(listUnits)) {
        std::string_view description;
        // The first field is the unit, the second the load state, the third the active state and
        // the fourth the sub state. Everything after them is the description.
        const std::vector<std::string_view> fields = tokens(withoutMarker(line), 4, &description);
        // Lines with fewer than four fields, such as headers, legends and summary lines, are
        // skipped, as is any unit that is not a service.
        if (fields.size() < 4 || !isServiceUnit(fields[0])) continue;
        ServiceRecord& record = units[std::string(fields[0])];
        record.unit = fields[0];
        record.activeState = fields[2];
        record.description = Trim(description);
    }
    for (const std::string& line : Lines(listUnitFiles)) {
        const std::vector<std::string_view> fields = tokens(line, 2, nullptr);
        if (fields.size() < 2 || !isServiceUnit(fields[0])) continue;
        // operator[] creates the record when a unit file never appeared in list-units, leaving its
        // active state empty.
        ServiceRecord& record = units[std::string(fields[0])];
        record.unit = fields[0];
        record.fileState = fields[1];
    }
    std::vector<ServiceRecord> records;
    for (auto& entry : units)
        records.push_back(std::move(entry.second));
    return records;
}

}  // namespace tw::hardware
