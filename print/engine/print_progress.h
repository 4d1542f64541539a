#pragma once

#include <string>

namespace tw {

// What the progress window of a print job shows.
struct PrintProgress {
    std::string caption;    // the job title
    std::string status;     // the progress message, or "Sending Pages To Printer"
    std::string pageLabel;  // such as "Page 2 of 3 x 2 Copies"
    int barMaximum = 0;
    bool canCancel = true;  // the window offers Cancel
};

// The progress window of a print job; the Qt layer provides it.
class PrintProgressView {
  public:
    virtual ~PrintProgressView() = default;
    // Shows the window, or updates it; every call moves its bar one step on.
    virtual void Show(const PrintProgress& progress) = 0;
    virtual void Close() = 0;
    // Lets the window handle what the user did meanwhile, so a Cancel click is seen.
    virtual void ProcessEvents() = 0;
};

}  // namespace tw
