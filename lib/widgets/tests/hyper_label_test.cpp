/*
 * Drives TVettHyperLabel with mouse and pointer events sent straight to it. The tests check which
 * address xdg-open receives, which callbacks fire and how often, and which colours and columns
 * show in a grab of the label. The fixture shows the label on a window with a white opaque
 * background, a bold 24-pixel font and a fixed hover colour, so pixel checks can tell hover, press
 * and glyph drawing apart. Message boxes are caught through SetMessagePresenter instead of being
 * shown.
 */
#include "lib/widgets/hyper_label.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>

#include "lib/widgets/user_action.h"
#include "testsupport/stand_in_programs.h"
#include "testsupport/wait_until.h"

namespace tw {
namespace {

const QColor kWhite(Qt::white);
const QColor kHoverColor(255, 0, 255);

// sendEvent delivers synchronously, so the label has handled the event when this returns. The
// held-buttons state carries the button only on a press, because a real release reports no button
// still down.
void sendMouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button, QPoint at = {3, 3}) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), button,
                      type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void press(QWidget& widget, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(widget, QEvent::MouseButtonPress, button);
}

void release(QWidget& widget, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(widget, QEvent::MouseButtonRelease, button);
}

void click(QWidget& widget, Qt::MouseButton button = Qt::LeftButton) {
    press(widget, button);
    release(widget, button);
}

void enter(QWidget& widget) {
    QEnterEvent event(QPointF(3, 3), QPointF(3, 3), widget.mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(&widget, &event);
}

void leave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

// Needs an exact colour match; antialiased pixels of other shades never count.
bool holdsColor(const QImage& image, const QColor& color) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color) return true;
        }
    }
    return false;
}

// The leftmost column holding anything but the white background; -1 for none.
int firstInkColumn(const QImage& image) {
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) != kWhite) return x;
        }
    }
    return -1;
}

// A label on a shown window, drawn on a white background with a large font so
// its colours can be read from the pixels.
class HyperLabelTest : public ::testing::Test {
  protected:
    // SetTransparent(false) makes the label paint its Window palette colour, which the pixel
    // helpers treat as background.
    HyperLabelTest() : label_(new TVettHyperLabel("MMMM", &window_)) {
        window_.setGeometry(40, 40, 400, 200);
        label_->move(20, 30);
        label_->SetTransparent(false);
        QPalette colors = label_->palette();
        colors.setColor(QPalette::Window, kWhite);
        label_->setPalette(colors);
        QFont font = label_->font();
        font.setPixelSize(24);
        font.setBold(true);
        label_->setFont(font);
        label_->SetURLColPre(kHoverColor);
        window_.show();
    }

    QImage picture() const { return label_->grab().toImage(); }
    // Centres a 12-pixel-high glyph vertically. A label 30 pixels high gives (30 - 12) / 2 = 9,
    // and a label 12 or fewer pixels high puts it at 0.
    int glyphTop() const { return label_->height() > 12 ? (label_->height() - 12) / 2 : 0; }

    QWidget window_;
    TVettHyperLabel* label_;
};

TEST_F(HyperLabelTest, AClickOpensTheAddressOfItsLinkType) {
    const testing::StandInPrograms programs(true);
    programs.add("xdg-open");
    // Each case sets all four properties, so nothing carries over from the case before. An empty
    // url falls back to the caption. A mail subject is percent-encoded (space to %20, & to %26),
    // while an http url is passed as given, space included.
    const struct {
        TLinkType type;
        const char* caption;
        const char* url;
        const char* subject;
        const char* opened;
    } cases[] = {
        {ltHTTP, "example.test", "", "", "http://example.test"},
        {ltHTTP, "Our web site", "https://example.test/a?b=c d", "", "https://example.test/a?b=c d"},
        {ltMAIL, "Write to us", "help@example.test", "Break report & notes",
         "mailto:help@example.test?subject=Break%20report%20%26%20notes"},
        {ltMAIL, "help@example.test", "", "", "mailto:help@example.test"},
        {ltFTP, "files.example.test", "", "", "ftp://files.example.test"},
        {ltNews, "news.example.test", "", "", "news://news.example.test"},
    };
    for (const auto& c : cases) {
        label_->setText(c.caption);
        label_->SetLinkType(c.type);
        label_->SetURL(c.url);
        label_->SetMailSubject(c.subject);
        click(*label_);
        // awaitArgument waits for the address the click handed to xdg-open, which is started
        // asynchronously.
        EXPECT_EQ(programs.awaitArgument("xdg-open"), c.opened) << c.caption;
    }
}

TEST_F(HyperLabelTest, ACustomLinkOnlyFiresOnClick) {
    int clicks = 0;
    label_->OnClick = [&] { ++clicks; };
    click(*label_);
    EXPECT_EQ(clicks, 1);
    // With no link type set, the label has no address and a click only runs OnClick.
    EXPECT_EQ(label_->LinkAddress(), "");
    click(*label_, Qt::RightButton);
    EXPECT_EQ(clicks, 1) << "only the left button clicks";
}

// A fresh system without a desktop browser: xdg-open starts and gives up. The
// person is told which page could not be opened and what is missing.
TEST_F(HyperLabelTest, AWebLinkThatNothingOpensSaysWhichPageAndWhatIsMissing) {
    std::vector<std::pair<QString, QMessageBox::Icon>> shown;
    // The presenter records each text and icon instead of showing a box, and the previous
    // presenter is put back at the end.
    const MessagePresenter previous = SetMessagePresenter(
        [&](QWidget*, const QString& text, QMessageBox::Icon icon) { shown.emplace_back(text, icon); });
    label_->SetLinkType(ltHTTP);
    const struct {
        int xdgOpenExit;  // -1: no xdg-open either
        const char* missing;
    } cases[] = {{3, "no web browser was found"}, {-1, "no program to open it was found"}};
    for (const auto& item : cases) {
        shown.clear();
        const testing::StandInPrograms onlyThese(true);
        if (item.xdgOpenExit >= 0) onlyThese.add("xdg-open", item.xdgOpenExit);
        click(*label_);
        // The message comes only after xdg-open has exited, so events are processed until it
        // arrives. Exit code 3 names the missing browser, and having no xdg-open at all names the
        // missing opener.
        ASSERT_TRUE(testing::WaitUntil([&] {
            QApplication::processEvents();
            return !shown.empty();
        }));
        EXPECT_THAT(
            shown[0].first.toStdString(),
            ::testing::HasSubstr(std::string("The page http://MMMM cannot be opened: ") + item.missing));
        EXPECT_EQ(shown[0].second, QMessageBox::Warning);
    }
    SetMessagePresenter(previous);
}

TEST_F(HyperLabelTest, AMailLinkWithoutAnOpenerFailsQuietly) {
    const testing::StandInPrograms nothingToStart(true);
    label_->SetLinkType(ltMAIL);
    click(*label_);
    // A failed mail link leaves no modal dialog open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(HyperLabelTest, ADropDownMenuReplacesTheClick) {
    QMenu menu;
    menu.addAction("First choice");
    int clicks = 0;
    int beforeDropDown = 0;
    label_->OnClick = [&] { ++clicks; };
    label_->OnBeforeDropDown = [&] { ++beforeDropDown; };
    label_->SetLinkType(ltHTTP);
    label_->SetDropdownMenu(&menu);

    click(*label_);

    EXPECT_TRUE(menu.isVisible());
    // The menu opens under the label's bottom-left corner, in global coordinates.
    EXPECT_EQ(menu.pos(), label_->mapToGlobal(QPoint(0, label_->height())));
    EXPECT_EQ(beforeDropDown, 1);
    EXPECT_EQ(clicks, 0);
    // Hidden again so the open popup does not outlive the test.
    menu.hide();
}

TEST_F(HyperLabelTest, ForgetsADestroyedMenu) {
    auto* menu = new QMenu;
    label_->SetDropdownMenu(menu);
    // The label notices the deletion and clears its pointer, so a later click falls back to
    // OnClick.
    delete menu;
    EXPECT_EQ(label_->DropdownMenu(), nullptr);
    int clicks = 0;
    label_->OnClick = [&] { ++clicks; };
    click(*label_);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HyperLabelTest, APressWithAClickEventMovesTheLabelDownAndBack) {
    int leftClicks = 0;
    label_->OnLeftClick = [&] { ++leftClicks; };
    const int top = label_->y();
    // The press shifts the label one pixel down only because OnLeftClick is set; while pressed, it
    // also paints the hover colour.
    press(*label_);
    EXPECT_EQ(label_->y(), top + 1);
    EXPECT_TRUE(holdsColor(picture(), kHoverColor));
    release(*label_);
    EXPECT_EQ(label_->y(), top);
    EXPECT_EQ(leftClicks, 1);
}

TEST_F(HyperLabelTest, APressWithoutAClickEventOnlyChangesTheColour) {
    const int top = label_->y();
    EXPECT_FALSE(holdsColor(picture(), kHoverColor));
    press(*label_);
    EXPECT_EQ(label_->y(), top);
    EXPECT_TRUE(holdsColor(picture(), kHoverColor));
    release(*label_);
    EXPECT_EQ(label_->y(), top);
}

TEST_F(HyperLabelTest, TheRightButtonHasItsOwnEvent) {
    int leftClicks = 0;
    int rightClicks = 0;
    label_->OnLeftClick = [&] { ++leftClicks; };
    label_->OnRightClick = [&] { ++rightClicks; };
    const int top = label_->y();
    press(*label_, Qt::RightButton);
    EXPECT_EQ(label_->y(), top + 1);
    release(*label_, Qt::RightButton);
    EXPECT_EQ(label_->y(), top);
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(leftClicks, 0);

    // SetAllowDown(false) keeps the label still on press, but release still fires the click.
    label_->SetAllowDown(false);
    press(*label_);
    EXPECT_EQ(label_->y(), top);
    release(*label_);
    EXPECT_EQ(leftClicks, 1);
}

TEST_F(HyperLabelTest, AnInactiveLabelNeitherMovesNorFiresItsButtonEvents) {
    int leftClicks = 0;
    label_->OnLeftClick = [&] { ++leftClicks; };
    label_->SetActive(false);
    const int top = label_->y();
    click(*label_);
    EXPECT_EQ(label_->y(), top);
    EXPECT_EQ(leftClicks, 0);
}

TEST_F(HyperLabelTest, ThePointerOverTheLabelChangesItsColour) {
    enter(*label_);
    EXPECT_TRUE(label_->Hover());
    EXPECT_TRUE(holdsColor(picture(), kHoverColor));
    leave(*label_);
    EXPECT_FALSE(label_->Hover());
    EXPECT_FALSE(holdsColor(picture(), kHoverColor));
}

TEST_F(HyperLabelTest, TheGlyphKeepsItsArrowOnAWhiteBackground) {
    const int top = glyphTop();
    QImage image = picture();
    // Points are relative to glyphTop: column 0 lies on the ring, (5, top+4) on the arrow, and (2,
    // top+3) inside the ring, which is white at rest.
    EXPECT_EQ(image.pixelColor(0, top + 5), TVettHyperLabel::kGlyphColor) << "ring";
    EXPECT_EQ(image.pixelColor(5, top + 4), TVettHyperLabel::kGlyphColor) << "arrow";
    EXPECT_EQ(image.pixelColor(2, top + 3), kWhite) << "inside";

    // Hovering inverts the glyph: the inside fills with kGlyphColor and the arrow turns white,
    // while the ring stays.
    enter(*label_);
    image = picture();
    EXPECT_EQ(image.pixelColor(0, top + 5), TVettHyperLabel::kGlyphColor) << "ring";
    EXPECT_EQ(image.pixelColor(5, top + 4), kWhite) << "arrow";
    EXPECT_EQ(image.pixelColor(4, top + 6), kWhite) << "arrow";
    EXPECT_EQ(image.pixelColor(2, top + 3), TVettHyperLabel::kGlyphColor) << "inside";
}

TEST_F(HyperLabelTest, AnInactiveLabelDrawsNoGlyphButKeepsItsRoom) {
    // An active label's glyph starts in column 0. An inactive label draws nothing there, but its
    // caption still starts at column 14 or later, the glyph's room. With glyphs off, the caption
    // moves left of 14.
    EXPECT_EQ(firstInkColumn(picture()), 0);
    label_->SetActive(false);
    EXPECT_GE(firstInkColumn(picture()), 14);
    label_->SetShowGlyphs(false);
    EXPECT_LT(firstInkColumn(picture()), 14);
}

TEST_F(HyperLabelTest, ABlankLabelIsInactiveWhenAskedToBe) {
    label_->SetBlankNonActive(true);
    EXPECT_TRUE(label_->Active());
    EXPECT_EQ(label_->cursor().shape(), Qt::PointingHandCursor);

    label_->setText("");
    EXPECT_FALSE(label_->Active());
    // An empty caption drops the pointing-hand cursor and draws nothing, yet OnClick still runs
    // below.
    EXPECT_FALSE(label_->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(firstInkColumn(picture()), -1) << "no glyph";
    int clicks = 0;
    label_->OnClick = [&] { ++clicks; };
    click(*label_);
    EXPECT_EQ(clicks, 1);

    label_->setText("Privacy");
    EXPECT_TRUE(label_->Active());
    EXPECT_EQ(label_->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(HyperLabelTest, SizesItselfToItsCaptionAndGlyph) {
    const QFontMetrics metrics(label_->font());
    // Measures the caption as the label lays it out, taking & as a mnemonic. The glyph adds 14
    // pixels, so a 70-pixel caption gives an 84-pixel label.
    const int captionWidth =
        metrics.boundingRect(QRect(0, 0, 10000, 1000), Qt::TextShowMnemonic, "MMMM").width();
    EXPECT_EQ(label_->width(), captionWidth + 14);
    label_->SetShowGlyphs(false);
    EXPECT_EQ(label_->width(), captionWidth);

    label_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const int right = label_->x() + label_->width();
    label_->setText("MMMMMMMM");
    // Growing a right-aligned label moves its left edge, not its right.
    EXPECT_EQ(label_->x() + label_->width(), right) << "a right-aligned label keeps its right edge";
    EXPECT_GT(label_->width(), captionWidth);

    label_->SetAutoSize(false);
    label_->setText("M");
    // With auto-size off, the label keeps its last width though the caption shrinks.
    EXPECT_GT(label_->width(), captionWidth);
}

TEST_F(HyperLabelTest, AnAccelCharIsShownOnlyWhenAskedFor) {
    label_->setText("&Clear");
    const int underlined = label_->width();
    // With accel chars off, the & is drawn as a character instead of underlining C, so the
    // auto-sized label grows.
    label_->SetShowAccelChar(false);
    EXPECT_GT(label_->width(), underlined) << "the & is drawn";
}

}  // namespace
}  // namespace tw
