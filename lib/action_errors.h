#pragma once

#include <exception>
#include <stdexcept>

// How a user action that cannot go on ends. The forms run every user action
// through RunUserAction (lib/widgets/user_action.h), which shows the message of an
// EActionFailed and passes over an EAbort in silence.
namespace tw {

// The action failed; the message tells the user what went wrong.
class EActionFailed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The silent abort: the action ends without a further word, usually right after
// the user has been warned.
class EAbort : public std::exception {
  public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace tw
