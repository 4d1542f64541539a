/*
 * Tests TVettFormPosition on a form whose own show and close handlers record what they saw, with
 * the position kept under a registry key made from the application name and the form's object
 * name. The tests write and read Top, Left, Right, Bottom and Maximized, where Right and Bottom
 * hold the width and height, not edges.
 */
#include "lib/widgets/form_position.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <vector>

#include "lib/registry.h"

namespace tw {
namespace {

// A form with show and close handlers of its own that record what they saw.
class CountingForm : public QWidget {
  public:
    CountingForm() {
        // Together with the application name set in SetUp, this name makes up the key that formKey
        // reads.
        setObjectName("FrmOrvConsole");
        move(40, 30);
        resize(300, 200);
        // Made after the designed place (40, 30) and size 300 by 200 are set, which the tests
        // expect whenever nothing is restored.
        position = new TVettFormPosition(this);
    }
    TVettFormPosition* position;
    std::vector<QPoint> seenAtShow;
    int closes = 0;
    bool refuseClose = false;
    // A negative x means no move on close; closeEvent checks only x.
    QPoint moveOnClose{-1, -1};

  protected:
    void showEvent(QShowEvent*) override { seenAtShow.push_back(pos()); }
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        if (moveOnClose.x() >= 0) move(moveOnClose);
        if (refuseClose) event->ignore();
    }
};

class FormPositionTest : public ::testing::Test {
  protected:
    void SetUp() override { QCoreApplication::setApplicationName("Tidewell"); }
    static TVettRegEdit formKey() {
        TVettRegEdit registry;
        registry.SetKey("Software\\Vett\\Forms\\Tidewell\\FrmOrvConsole");
        return registry;
    }
    static void store(int top, int left, int width, int height, int maximised) {
        const TVettRegEdit registry = formKey();
        registry.WriteValue("Top", top);
        registry.WriteValue("Left", left);
        registry.WriteValue("Right", width);
        registry.WriteValue("Bottom", height);
        registry.WriteValue("Maximized", maximised);
    }
    static int stored(const char* name) {
        // -12345 marks a value that is missing or that VarToInt cannot turn into an integer.
        return VarToInt(formKey().ReadValue(name, -12345)).value_or(-12345);
    }
    // The checks assume the form is shown on the primary screen.
    static QSize screen() { return QGuiApplication::primaryScreen()->geometry().size(); }
};

TEST_F(FormPositionTest, KeepsTheDesignedPlaceOnTheFirstShow) {
    CountingForm form;
    form.show();
    EXPECT_EQ(form.pos(), QPoint(40, 30));
    EXPECT_FALSE(formKey().ValueExists("Top"));
}

TEST_F(FormPositionTest, ComesBackWhereItWasClosed) {
    {
        CountingForm form;
        form.show();
        form.move(120, 80);
        form.resize(320, 240);
        form.close();
    }
    EXPECT_EQ(stored("Top"), 80);
    EXPECT_EQ(stored("Left"), 120);
    EXPECT_EQ(stored("Right"), 320);
    EXPECT_EQ(stored("Bottom"), 240);
    EXPECT_EQ(stored("Maximized"), 0);

    CountingForm position;
    position.show();
    EXPECT_EQ(position.pos(), QPoint(120, 80));
    EXPECT_EQ(position.size(), QSize(300, 200));  // size only with StoreSize

    CountingForm sized;
    sized.position->StoreSize = true;
    sized.show();
    EXPECT_EQ(sized.pos(), QPoint(120, 80));
    EXPECT_EQ(sized.size(), QSize(320, 240));
}

TEST_F(FormPositionTest, IsMovedBackOntoTheScreen) {
    // With the frame 100 pixels right of the screen and only 50 pixels above its bottom, the
    // expected bottom right corner lands at the screen's last pixel.
    store(screen().height() - 50, screen().width() + 100, 300, 200, 0);
    CountingForm form;
    form.show();
    // The whole frame is on the screen.
    EXPECT_EQ(form.frameGeometry().bottomRight(), QPoint(screen().width() - 1, screen().height() - 1));
}

TEST_F(FormPositionTest, ASavedSizeLargerThanTheScreenIsFittedToIt) {
    // The saved frame is larger than the screen and starts at negative coordinates, so it is
    // expected to be moved to (0, 0) and cut to the screen's size.
    store(-20, -30, screen().width() + 400, screen().height() + 300, 0);
    CountingForm form;
    form.position->StoreSize = true;
    form.show();
    EXPECT_EQ(form.frameGeometry(), QRect(QPoint(0, 0), screen()));
}

TEST_F(FormPositionTest, AMaximisedFormComesBackPlacedUnlessMaximisingIsStored) {
    // Without StoreMaximised the form is placed rather than maximised, and the position (-8, -8)
    // comes back as (0, 0).
    store(-8, -8, 300, 200, 1);
    CountingForm placed;
    placed.show();
    EXPECT_FALSE(placed.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(placed.pos(), QPoint(0, 0));

    CountingForm maximised;
    maximised.position->StoreMaximised = true;
    maximised.show();
    EXPECT_TRUE(maximised.windowState() & Qt::WindowMaximized);
}

TEST_F(FormPositionTest, AMinimisedFormSavesNothing) {
    store(10, 20, 300, 200, 0);
    CountingForm form;
    form.show();
    form.move(200, 150);
    // Closed while minimised, so the stored 10 and 20 must remain.
    form.setWindowState(Qt::WindowMinimized);
    form.close();
    EXPECT_EQ(stored("Top"), 10);
    EXPECT_EQ(stored("Left"), 20);
}

TEST_F(FormPositionTest, AnIncompletePositionLeavesTheFormAlone) {
    formKey().WriteValue("Left", 200);  // no Top
    CountingForm form;
    form.show();
    EXPECT_EQ(form.pos(), QPoint(40, 30));
    EXPECT_EQ(form.seenAtShow.size(), 1u);  // its own show handling still ran
}

TEST_F(FormPositionTest, RunsAroundTheFormsOwnHandlersOncePerShowAndClose) {
    store(60, 70, 300, 200, 0);
    CountingForm form;
    form.moveOnClose = QPoint(15, 25);
    form.show();
    ASSERT_EQ(form.seenAtShow.size(), 1u);
    EXPECT_EQ(form.seenAtShow[0], QPoint(70, 60));  // restored before the form's own handler
    form.close();
    EXPECT_EQ(form.closes, 1);
    // The form's own close handler ran first: its move is what was saved.
    EXPECT_EQ(stored("Left"), 15);
    EXPECT_EQ(stored("Top"), 25);

    // A second show and close run each handler once more, not twice.
    form.show();
    EXPECT_EQ(form.seenAtShow.size(), 2u);
    form.close();
    EXPECT_EQ(form.closes, 2);
}

TEST_F(FormPositionTest, AFormThatRefusesToCloseStaysOpen) {
    CountingForm form;
    form.refuseClose = true;
    form.show();
    // The form ignores the close event, so close returns false, the form stays visible, and its
    // handler ran once.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.closes, 1);
}

}  // namespace
}  // namespace tw
