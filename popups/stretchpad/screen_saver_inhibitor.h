#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace tw {

class XScreenSaverSuspension;

// Keeps the screen saver and the screen's blanking away while an exercise break
// runs: the desktop's, through org.freedesktop.ScreenSaver on the session bus, and
// the X server's own. Where the session bus, its screen saver service or the X
// extension is missing, the break goes on without that one (a trace line says so).
class ScreenSaverInhibitor {
  public:
    ScreenSaverInhibitor();
    // Lets both go.
    ~ScreenSaverInhibitor();
    ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
    ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

    // On holds both off, off lets them go; saying the same twice changes nothing.
    void SetScreenSaverRunning(bool on);

  private:
    void inhibitDesktop();
    void releaseDesktop();

    std::optional<std::uint32_t> cookie_;  // the desktop's inhibition
    std::unique_ptr<XScreenSaverSuspension> xSuspension_;
};

}  // namespace tw
