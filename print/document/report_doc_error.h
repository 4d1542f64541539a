#pragma once

#include <stdexcept>
#include <string>

namespace tw {

// Raised by the report document file. The message is the one the user sees;
// Detail names the file and what exactly was wrong.
class EReportDocError : public std::runtime_error {
  public:
    enum class Kind {
        InvalidFormat,    // "Invalid File Format": no report document, or a damaged one
        FileAccess,       // the file cannot be created, opened, read or written
        KeyRequired,      // an encrypted document and no password
        WrongKey,         // an encrypted document and a password that is not its own
        DamagedPage,      // an encrypted page that fails its check
        UnsupportedPage,  // a page that is no page stream of this program
    };

    EReportDocError(Kind kind, const std::string& message, std::string detail = {})
        : std::runtime_error(message), kind_(kind), detail_(std::move(detail)) {}

    Kind kind() const { return kind_; }
    const std::string& Detail() const { return detail_; }

  private:
    Kind kind_;
    std::string detail_;
};

}  // namespace tw
