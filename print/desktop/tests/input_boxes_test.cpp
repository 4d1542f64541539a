// The password box and the number box: what OK, Cancel and the close box give.
#include "print/desktop/input_boxes.h"

#include <gmock/gmock.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "print/desktop/tests/gui_test_support.h"

namespace tw {
namespace {

// Each case types "typed" over "before" and then shuts the box a different way; only OK returns
// true and hands back the typed text, while Cancel and the close box both return false and leave
// the caller's value as it was.
TEST(InputBoxesTest, OnlyOKChangesThePassword) {
    struct Case {
        const char* how;
        std::function<void(QDialog&)> close;
        bool result;
        QString value;
    };
    const Case cases[] = {
        {"OK", [](QDialog& box) { box.findChild<QPushButton*>("OKButton")->click(); }, true, "typed"},
        {"Cancel", [](QDialog& box) { box.findChild<QPushButton*>("CancelButton")->click(); }, false,
         "before"},
        {"the close box", [](QDialog& box) { box.close(); }, false, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        testing::ModalAnswers answers;
        // The answer runs inside PasswordBox's modal loop, so it sees the box as first shown: the
        // old value is fully selected, the echo is masked, and input is capped at 255 characters.
        answers.add([&](QWidget* window) {
            auto& box = *qobject_cast<QDialog*>(window);
            EXPECT_EQ(box.windowTitle(), "Security");
            auto* edit = box.findChild<QLineEdit*>("Editor");
            EXPECT_EQ(edit->text(), "before");
            EXPECT_EQ(edit->selectedText(), "before");
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            EXPECT_EQ(edit->maxLength(), 255);
            edit->setText("typed");
            c.close(box);
        });
        QString value = "before";
        EXPECT_EQ(PasswordBox("Security", "Please enter password.", value), c.result);
        EXPECT_EQ(value, c.value);
    }
}

TEST(InputBoxesTest, TheNumberBoxKeepsToItsRange) {
    testing::ModalAnswers answers;
    answers.add([](QWidget* window) {
        auto* spin = window->findChild<QSpinBox*>("Editor");
        // NumberBox is given the range 1 to 4, so the spin box clamps 99 to 4; accepting then
        // returns true and writes 4 back into page.
        spin->setValue(99);
        EXPECT_EQ(spin->value(), 4);
        EXPECT_EQ(window->findChild<QPushButton*>("CancelButton")->text(), "Cancel");
        qobject_cast<QDialog*>(window)->accept();
    });
    int page = 2;
    EXPECT_TRUE(NumberBox("PAGE", "Jump to page", page, 1, 4));
    EXPECT_EQ(page, 4);
}

}  // namespace
}  // namespace tw
