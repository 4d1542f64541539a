#pragma once

#include "agent/core/agent_ports.h"
#include "lib/client_settings.h"

// A suspension of the reminders in the user key: SuspendReminders (a Boolean) and
// ResumeDateTime (the end as a date-time number, "0.0#######" with the locale's
// decimal separator), which the console's monitor page reads.
namespace tw {

class RegistrySuspendStore : public SuspendStore {
  public:
    explicit RegistrySuspendStore(const TCustomQRSettings& settings) : settings_(settings) {}

    // A suspension without a readable end counts as over (its end reads as 0).
    std::optional<TDateTime> load() const override;
    bool save(std::optional<TDateTime> until) override;

  private:
    const TCustomQRSettings& settings_;
};

}  // namespace tw
