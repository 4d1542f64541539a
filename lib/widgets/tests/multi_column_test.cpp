/*
 * Runs the same checks on the multi-column combo box, list box and check list box, whose items
 * hold columns separated by |. With MultiColumn off, each item is one column. With it on, the
 * display column gives the shown text and the value column gives the value, both counted from 1,
 * and an item delegate draws items as their display column. Further tests cover the closed combo
 * box's text, a check list box's item values, and how it draws items that start with *.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QStyleOptionComboBox>

#include "lib/widgets/multi_column_controls.h"

namespace tw {
namespace {

// The second month has a third column and the third month only one, for the missing-column cases.
const char* const kMonths[] = {"March 2024|2024-3", "April 2024|2024-4|spring", "May 2024"};

template <class Control>
class MultiColumnTest : public ::testing::Test {
  protected:
    MultiColumnTest() {
        for (const char* month : kMonths)
            control_.addItem(QString::fromUtf8(month));
    }
    // Combo boxes select by current index and the lists by current row. The branch is chosen at
    // compile time, so each type needs only its own setter.
    void select(int index) {
        if constexpr (std::is_base_of_v<QComboBox, Control>) {
            control_.setCurrentIndex(index);
        } else {
            control_.setCurrentRow(index);
        }
    }

    Control control_;
};

using MultiColumnControls = ::testing::Types<TVettMCComboBox, TVettMCListBox, TVettMCCheckListBox>;
TYPED_TEST_SUITE(MultiColumnTest, MultiColumnControls);

TYPED_TEST(MultiColumnTest, StartsSingleColumnOnColumnOne) {
    EXPECT_FALSE(this->control_.GetMultiColumn());
    EXPECT_EQ(this->control_.GetMultiDisplayColumn(), 1);
    EXPECT_EQ(this->control_.GetMultiValueColumn(), 1);
    EXPECT_FALSE(this->control_.OwnerDrawn());
}

TYPED_TEST(MultiColumnTest, TextAndValueOfTheSelectedItem) {
    this->select(-1);
    EXPECT_EQ(this->control_.GetText(), "");
    EXPECT_EQ(this->control_.GetValue(), "");

    this->select(0);
    EXPECT_EQ(this->control_.Text(), "March 2024|2024-3") << "a single column is the whole item";
    EXPECT_EQ(this->control_.Value(), "March 2024|2024-3");

    this->control_.SetMultiColumn(true);
    this->control_.SetMultiValueColumn(2);
    EXPECT_EQ(this->control_.Text(), "March 2024");
    EXPECT_EQ(this->control_.Value(), "2024-3");

    this->select(2);
    // "May 2024" has no second column.
    EXPECT_EQ(this->control_.Value(), "") << "a missing column is empty";
    this->select(-1);
    EXPECT_EQ(this->control_.GetText(), "");
    EXPECT_EQ(this->control_.GetValue(), "");
}

TYPED_TEST(MultiColumnTest, IndexOfValueComparesAColumnWithoutCase) {
    // Column 2 of "April 2024|2024-4|spring" is "2024-4", at index 1; IndexOfValue splits items
    // even while MultiColumn is off.
    EXPECT_EQ(this->control_.IndexOfValue("2024-4", 2), 1) << "with or without MultiColumn";
    this->control_.SetMultiColumn(true);
    EXPECT_EQ(this->control_.IndexOfValue("2024-3", 2), 0);
    EXPECT_EQ(this->control_.IndexOfValue("MARCH 2024", 1), 0);
    EXPECT_EQ(this->control_.IndexOfValue("SPRING", 3), 1);
    // Neither March (two columns) nor April (third column "spring") holds "2024-3" in column 3.
    EXPECT_EQ(this->control_.IndexOfValue("2024-3", 3), -1);
    EXPECT_EQ(this->control_.IndexOfValue("", 2), 2) << "the first item whose column is empty";
    EXPECT_EQ(this->control_.IndexOfValue("", 0), 0) << "column 0 is always empty";
    this->control_.clear();
    EXPECT_EQ(this->control_.IndexOfValue("2024-3", 2), -1);
}

TYPED_TEST(MultiColumnTest, NonEnglishLettersCompareWithoutCaseToo) {
    // Appended after the three months, so the match the next check expects is index 3.
    this->control_.addItem(
        QString::fromUtf8("\xC3\x84pril|\xC3\x9C"
                          "ber"));
    EXPECT_EQ(this->control_.IndexOfValue("\xC3\xBC"
                                          "BER",
                                          2),
              3);
}

TYPED_TEST(MultiColumnTest, ItemsAreDrawnAsTheirDisplayColumn) {
    this->control_.SetMultiColumn(true);
    this->control_.SetMultiDisplayColumn(2);
    ASSERT_TRUE(this->control_.OwnerDrawn());
    auto* delegate = qobject_cast<MultiColumnDelegate*>(this->control_.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QModelIndex first = this->control_.model()->index(0, 0);
    QStyleOptionViewItem option;
    // Fills in the text the delegate would draw for the first item.
    delegate->initStyleOption(&option, first);
    EXPECT_EQ(option.text, "2024-3");

    this->control_.SetMultiColumn(false);
    // Turning MultiColumn off keeps the delegate, which then draws the whole item.
    EXPECT_TRUE(this->control_.OwnerDrawn()) << "switching off keeps the drawing";
    delegate->initStyleOption(&option, first);
    EXPECT_EQ(option.text, "March 2024|2024-3");
}

// Opens the closed drop-down's drawing to the test.
class ProbeComboBox : public TVettMCComboBox {
  public:
    using TVettMCComboBox::initStyleOption;
};

TEST(MultiColumnComboBox, BecomesAListShowingTheDisplayColumn) {
    ProbeComboBox combo;
    combo.setEditable(true);
    combo.addItem("March 2024|2024-3");
    combo.setCurrentIndex(0);
    QStyleOptionComboBox option;
    combo.initStyleOption(&option);
    EXPECT_EQ(option.currentText, "March 2024|2024-3");

    combo.SetMultiColumn(true);
    // Turning multi-column on makes the editable combo box non-editable, and its closed text
    // becomes display column 1.
    EXPECT_FALSE(combo.isEditable());
    combo.initStyleOption(&option);
    EXPECT_EQ(option.currentText, "March 2024");

    combo.SetMultiColumn(false);
    combo.initStyleOption(&option);
    EXPECT_EQ(option.currentText, "March 2024|2024-3");
}

TEST(MultiColumnCheckListBox, GivesTheValueOfAnyItem) {
    TVettMCCheckListBox list;
    list.addItem("Chair|chair_ok");
    EXPECT_EQ(list.GetItemValue(0), "Chair|chair_ok");
    list.SetMultiColumn(true);
    list.SetMultiValueColumn(2);
    EXPECT_EQ(list.GetItemValue(0), "chair_ok");
    // Index 5 is past the only item and yields empty text.
    EXPECT_EQ(list.GetItemValue(5), "");
    EXPECT_TRUE(list.item(0)->flags() & Qt::ItemIsUserCheckable);
}

// QRect's right() and bottom() are inclusive, so the loops cover the area's full width and height.
int pixelsOfColor(const QImage& image, const QRect& area, const QColor& color) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == color ? 1 : 0;
    }
    return count;
}

TEST(MultiColumnCheckListBox, DrawsAStarredItemAsAHeadingAcrossTheRow) {
    TVettMCCheckListBox list;
    list.resize(200, 120);
    list.addItem("*Environment|env");
    list.addItem("Chair|chair");
    list.SetMultiColumn(true);
    list.show();
    const QImage image = list.viewport()->grab().toImage();
    const QColor button = list.palette().color(QPalette::Button);
    const QColor base = list.palette().color(QPalette::Base);
    // Rows span the viewport; inside the heading's raised edge nothing is left
    // of the white item background, so no check box is drawn either.
    const auto row = [&](int index) {
        const QRect item = list.visualItemRect(list.item(index));
        // Insets the row by one pixel on every side to skip the heading's raised edge and the
        // viewport border.
        return QRect(1, item.top() + 1, image.width() - 2, item.height() - 2);
    };
    // The starred item fills its row with the Button colour, leaving no Base pixels.
    EXPECT_EQ(pixelsOfColor(image, row(0), base), 0);
    EXPECT_EQ(image.pixelColor(image.width() - 5, row(0).center().y()), button);
    // The plain row keeps more Base pixels than a single pixel line of its width.
    EXPECT_GT(pixelsOfColor(image, row(1), base), row(1).width());
}

}  // namespace
}  // namespace tw
