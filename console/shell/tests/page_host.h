#pragma once

#include <QMessageBox>
#include <string>
#include <vector>

#include "console/core/break_messages.h"
#include "console/core/console_context.h"
#include "console/core/tests/console_fixture.h"
#include "console/shell/page_registry.h"
#include "lib/widgets/user_action.h"
#include "platform/qt/bus_pump.h"

// What the console's page tests share.
namespace tw::testing {

struct ShownMessage {
    std::string text;
    QMessageBox::Icon icon;
};

// The message boxes shown while it lives, recorded rather than shown.
class MessageRecorder {
  public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<ShownMessage> shown;

  private:
    MessagePresenter previous_;
};

// What a console page is given in a test: the console context, opened, over a
// program folder of the test's own (standalone, unless the test changes it) or
// the staged one; the break messages on the bus; and the page context with Role.
class ConsolePageHost : public MessageRecorder {
  public:
    // StagedFolder, with a trailing '/', replaces the test's own program folder.
    explicit ConsolePageHost(const std::string& stagedFolder = {}, PageRole role = PageRole::Plain);

    ConsoleProgramFolder program;
    platform::BusPump pump;
    ConsoleContext context;
    BreakMessages messages = RegisterBreakMessages();
    PageContext pageContext;
};

}  // namespace tw::testing
