/*
 * Swaps in a presenter that records each message box's text and icon until destruction, and opens
 * the host's console context.
 */
#include "console/shell/tests/page_host.h"

#include <gtest/gtest.h>

#include "lib/widgets/qt_convert.h"

namespace tw::testing {

MessageRecorder::MessageRecorder()
    : previous_(SetMessagePresenter([this](QWidget*, const QString& text, QMessageBox::Icon icon) {
          shown.push_back({fromQString(text), icon});
      })) {}

MessageRecorder::~MessageRecorder() {
    SetMessagePresenter(previous_);
}

// Context may read program.path() here because program is declared, and so constructed, before
// context.
ConsolePageHost::ConsolePageHost(const std::string& stagedFolder, PageRole role)
    : context(ConsoleStart{stagedFolder.empty() ? program.path() : stagedFolder, {}}),
      pageContext{context, messages, nullptr, role} {
    std::string error;
    EXPECT_TRUE(context.Open(&error)) << error;
}

}  // namespace tw::testing
