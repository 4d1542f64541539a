#pragma once

#include "reporter/sysnote/core/report_road.h"

// Sysnote with the switch S: builds the report, sends it and ends, with no window
// and no message box; what went wrong goes to the standard error and the log.
namespace tw {

// True when Arguments (without the program name) hold the switch Name as "-Name"
// or "/Name", in any case.
bool FindCmdLineSwitch(const std::vector<std::string>& arguments, std::string_view name);

// Needs a QCoreApplication. 0 when the report was sent; 1 when the builder could
// not be made or the send failed.
int RunSilent(ReportRoadSetup setup);

}  // namespace tw
