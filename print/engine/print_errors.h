#pragma once

#include <stdexcept>
#include <string>

namespace tw {

// A page-engine call made at the wrong time or with input it cannot use; the Qt
// layer shows the message.
class EPagePrinter : public std::runtime_error {
  public:
    explicit EPagePrinter(const std::string& message) : std::runtime_error(message) {}
};

// Raised to stop a print job that the user cancelled.
class ECancelPrinting : public EPagePrinter {
  public:
    explicit ECancelPrinting(const std::string& message) : EPagePrinter(message) {}
};

}  // namespace tw
