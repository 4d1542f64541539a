/*
 * Names, describes and writes the monthly break log. BreakLogRecord renders an event as pipe-ended
 * fields in the column order AddBreakLogFields declares, and SaveBreakLog joins both, keeping the
 * events' order, and hands them to SaveClusterListFile under the log's data set ID.
 */
#include "breaklog/break_log.h"

#include "breaklog/cluster_list_writer.h"
#include "lib/numbers.h"

namespace tw {

std::string MonthFileName(std::string_view dataPath, TDateTime date, TDateTime now) {
    std::string path(dataPath);
    // An empty DataPath gives a bare file name; otherwise exactly one slash joins folder and name.
    if (!path.empty() && path.back() != '/') path += '/';
    const DateParts day = DecodeDate(date);
    const DateParts today = DecodeDate(now);
    // Only the month holding Now gets the fixed current-month name, whatever the day.
    if (day.year == today.year && day.month == today.month) return path + std::string(kCurrentMonthLogName);
    // Two digits from Month, so month 3 becomes "03".
    const char month[] = {static_cast<char>('0' + day.month / 10), static_cast<char>('0' + day.month % 10),
                          '\0'};
    return path + "MonthBreaks" + IntToText(day.year) + month + ".HLV";
}

void AddBreakLogFields(TClusterItems& fields) {
    // The call order fixes the column order, which BreakLogRecord must follow.
    for (const char* name : {"Year", "Month", "Day", "Hour"})
        fields.AddFieldDef(name, ftInteger, 0, true, false);
    fields.AddFieldDef("BreakType", ftString, 2, true, false);
    for (const char* name : {"Displayed", "Ignored", "NaturalBreak"}) {
        fields.AddFieldDef(name, ftBoolean, 0, false, false);
    }
}

std::string BreakLogRecord(const BreakEvent& event) {
    const DateParts day = DecodeDate(event.When);
    const auto flag = [](bool value) { return value ? "1|" : "0|"; };
    std::string record;
    record.reserve(24);
    // Every field, the last included, ends with '|'; flags are written as 1 or 0.
    for (int part : {day.year, day.month, day.day, DecodeTime(event.When).hour}) {
        record += IntToText(part);
        record += '|';
    }
    record += event.MicroPause ? "MP|" : "EB|";
    record += flag(event.Displayed);
    record += flag(event.Ignored);
    record += flag(event.NaturalBreak);
    return record;
}

bool SaveBreakLog(const std::string& path, const std::vector<BreakEvent>& events, std::string& error) {
    TClusterItems fields;
    AddBreakLogFields(fields);
    std::vector<std::string> records;
    records.reserve(events.size());
    for (const BreakEvent& event : events)
        records.push_back(BreakLogRecord(event));
    return SaveClusterListFile(path, kBreakLogDataSetID, fields, records, error);
}

}  // namespace tw
