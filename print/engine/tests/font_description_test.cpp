/*
 * Checks TVettFontClass's starting values, that its style set and per-flag booleans stay in
 * agreement, and when OnChange fires. A change is reported once per real change, not for a value
 * equal to the current one, and not while an update is open. Assign reports exactly once, even
 * inside an open update.
 */
#include "print/engine/font_description.h"

#include <gtest/gtest.h>

#include <QFont>

namespace tw {
namespace {

// Attach replaces any OnChange handler the font had and counts its calls.
struct ChangeCounter {
    int count = 0;
    void Attach(TVettFontClass& font) {
        font.OnChange = [this](TVettFontClass&) { ++count; };
    }
};

TEST(FontDescriptionTest, StartsAsTwelvePointTimesInTheWindowTextColour) {
    TVettFontClass font;
    EXPECT_EQ(font.FontName(), "Times New Roman");
    EXPECT_EQ(font.FontSize(), 12);
    EXPECT_TRUE(font.GetStyle().Empty());
    EXPECT_EQ(font.FontColor(), clWindowText);
}

TEST(FontDescriptionTest, StyleSetsTheMatchingBooleansAndReportsEachChange) {
    TVettFontClass font;
    ChangeCounter changes;
    changes.Attach(font);
    // Two flags switched on count as two changes, so a style set is reported flag by flag rather
    // than once per call.
    font.SetStyle({fsUnderline, fsStrikeOut});
    EXPECT_TRUE(font.FontUnderline());
    EXPECT_TRUE(font.FontStrikeOut());
    EXPECT_FALSE(font.FontBold());
    EXPECT_FALSE(font.FontItalic());
    EXPECT_EQ(changes.count, 2);

    // An empty set clears every flag through the same path.
    font.SetStyle({});
    EXPECT_FALSE(font.FontUnderline());
    EXPECT_FALSE(font.FontStrikeOut());
}

TEST(FontDescriptionTest, BooleansKeepTheStyleInLine) {
    TVettFontClass font;
    font.SetFontBold(true);
    font.SetFontItalic(true);
    EXPECT_EQ(font.GetStyle(), TFontStyles({fsBold, fsItalic}));
    font.SetFontBold(false);
    EXPECT_EQ(font.GetStyle(), TFontStyles({fsItalic}));
}

TEST(FontDescriptionTest, BoldOnABoldStyleStoresTheBooleanWithOneChange) {
    TVettFontClass font;
    font.SetStyle({fsBold});
    ChangeCounter changes;
    changes.Attach(font);
    font.SetFontBold(true);  // already set: nothing happens
    EXPECT_EQ(changes.count, 0);
    font.SetFontBold(false);
    EXPECT_EQ(changes.count, 1);
    EXPECT_TRUE(font.GetStyle().Empty());
}

TEST(FontDescriptionTest, EqualValuesAndOpenUpdatesReportNothing) {
    TVettFontClass font;
    ChangeCounter changes;
    changes.Attach(font);
    font.SetFontName("Times New Roman");
    font.SetFontSize(12);
    font.SetFontColor(clWindowText);
    EXPECT_EQ(changes.count, 0);

    font.BeginUpdate();
    font.SetFontName("Arial");
    font.SetFontSize(10);
    EXPECT_EQ(changes.count, 0);
    // Changes made while the update was open are not reported when it closes; only the change
    // after it counts.
    font.EndUpdate();
    font.SetFontSize(11);
    EXPECT_EQ(changes.count, 1);
}

TEST(FontDescriptionTest, AssignFromADesktopFontReportsOnce) {
    QFont desktop(QStringLiteral("Arial"));
    desktop.setPointSize(10);
    desktop.setBold(true);
    TVettFontClass font;
    ChangeCounter changes;
    changes.Attach(font);
    font.Assign(desktop, clBlue);
    EXPECT_EQ(font.FontName(), "Arial");
    EXPECT_EQ(font.FontSize(), 10);
    EXPECT_TRUE(font.FontBold());
    EXPECT_EQ(font.GetStyle(), TFontStyles({fsBold}));
    EXPECT_EQ(font.FontColor(), clBlue);
    EXPECT_EQ(changes.count, 1);
}

TEST(FontDescriptionTest, AssignCopiesEverythingAndReportsOnceEvenInsideAnUpdate) {
    TVettFontClass source;
    source.SetFontName("Courier New");
    source.SetFontSize(8);
    source.SetStyle({fsItalic, fsUnderline});
    source.SetFontColor(clRed);
    TVettFontClass font;
    ChangeCounter changes;
    changes.Attach(font);
    font.BeginUpdate();
    // Assign reports even though an update is open, and it leaves that update open.
    font.Assign(source);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(font.UpdateCount(), 1);
    EXPECT_EQ(font.FontName(), "Courier New");
    EXPECT_EQ(font.FontSize(), 8);
    EXPECT_TRUE(font.FontItalic());
    EXPECT_TRUE(font.FontUnderline());
    EXPECT_EQ(font.FontColor(), clRed);
}

}  // namespace
}  // namespace tw
