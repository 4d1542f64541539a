#pragma once

#include <string>

class QWidget;

// The console's way of stopping a user action that cannot go on: a warning box,
// then the silent abort (EAbort, lib/action_errors.h), so that the handler that
// called it ends without a further word. Handlers run through RunUserAction.
namespace tw {

// Shows Msg as a warning, with a full stop added when it does not end with one,
// then throws EAbort.
[[noreturn]] void ShowWarningAndAbort(const std::string& msg);

// Gives Edit the keyboard focus where it can take it (a hidden or disabled edit
// cannot), then ShowWarningAndAbort(Msg).
[[noreturn]] void FocusAndWarn(const std::string& msg, QWidget* edit);

}  // namespace tw
