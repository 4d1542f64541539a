#pragma once

#include <string_view>

#include "reporter/core/orv_logger.h"
#include "reporter/hardware/system_info.h"

// The audit's own log: its progress written through a reporter's logger, set up
// when Refresh starts (the per-user data folder, the default name, the level the
// suite's settings choose). Steps are standard informational lines; problems are
// errors written at every level.
namespace tw::hardware {

class AuditLog : public AuditProgress {
  public:
    void RefreshStarted() override { logger_.SetupLogFile(false); }
    void LogStep(std::string_view message) override { logger_.Log(message, dlStandard, ecInfo); }
    void LogProblem(std::string_view message) override { logger_.Log(message, dlBasic, ecError); }

  private:
    TOrvLogger logger_;
};

}  // namespace tw::hardware
