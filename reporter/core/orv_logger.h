#pragma once

#include <string>

#include "lib/logger.h"

// The suite logger that picks its own file and level from the suite's settings.
namespace tw {

class TOrvLogger : public TLogger {
  public:
    // Sets LogFileName and SystemDebugLevel. The folder is FileName's when it has
    // one; else, for a server, the user key's ServerLogPath (default: the program
    // folder's Logs), and otherwise the per-user data folder. The folder is made
    // when missing. The name is FileName's, else the default log file name. The
    // level is the user key's DebugLev (default dlStandard; out of range gives the
    // default).
    void SetupLogFile(bool isServer, const std::string& fileName = {});
};

}  // namespace tw
