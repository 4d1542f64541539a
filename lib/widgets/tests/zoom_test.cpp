/*
 * Tests that each of the four zoom controls fills its items from a query through LoadZoom.
 * TableQuery serves rows from a fixed vector and records the query text it was given and whether
 * it is still open, so a test can check how LoadZoom drove it. The typed fixture gives every
 * control one item, "kept", beforehand, so a test can tell whether LoadZoom cleared the list or
 * left it alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lib/widgets/zoom_controls.h"

namespace tw {
namespace {

// A query over fixed records that remembers how it was driven.
class TableQuery : public ZoomQuery {
  public:
    explicit TableQuery(std::vector<std::vector<std::string>> records) : records_(std::move(records)) {}

    void SetQueryText(const std::string& text) override { queryText = text; }
    // Rewinds to the first record on every open and returns opens, so a test can make the query
    // refuse; isOpen follows that result so a later Close shows up as false.
    bool Open() override {
        row_ = 0;
        isOpen = opens;
        return opens;
    }
    bool Eof() const override { return row_ >= records_.size(); }
    // Reads the current record, so it must only be called while Eof is false.
    int FieldCount() const override { return static_cast<int>(records_[row_].size()); }
    std::string FieldText(int index) const override { return records_[row_][index]; }
    void Next() override { ++row_; }
    void Close() override { isOpen = false; }

    std::string queryText;
    bool opens = true;
    bool isOpen = false;

  private:
    std::vector<std::vector<std::string>> records_;
    size_t row_ = 0;
};

// Overloads on the control's base let the typed tests compare combo boxes and list widgets the
// same way.
QStringList itemsOf(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

QStringList itemsOf(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

// The first record's last field is empty, so a multi-column control shows "1|Chair||", with an
// empty column before the final separator.
const std::vector<std::vector<std::string>> kRecords = {{"1", "Chair", ""}, {"2", "Desk", "wood"}};

template <class Control>
class ZoomTest : public ::testing::Test {
  protected:
    ZoomTest() { control_.addItem("kept"); }

    Control control_;
    // Each test gets its own query, so a change such as opens = false stays inside that test.
    TableQuery query_{kRecords};
};

using ZoomControls =
    ::testing::Types<TVettZComboBox, TVettZCheckListBox, TVettMCZComboBox, TVettMCZCheckListBox>;
TYPED_TEST_SUITE(ZoomTest, ZoomControls);

// Tries both guards in turn, a query without text and then text without a query. Each returns
// false before clear, so "kept" survives.
TYPED_TEST(ZoomTest, LoadsNothingWithoutAQueryOrQueryText) {
    EXPECT_FALSE(this->control_.LoadZoom());
    this->control_.SetQueryModule(&this->query_);
    EXPECT_FALSE(this->control_.LoadZoom());
    this->control_.SetQueryModule(nullptr);
    this->control_.SetZoomfile("select * from furniture");
    EXPECT_FALSE(this->control_.LoadZoom());
    EXPECT_EQ(itemsOf(this->control_), QStringList{"kept"});
}

TYPED_TEST(ZoomTest, FillsItsItemsFromTheRecords) {
    this->control_.SetQueryModule(&this->query_);
    this->control_.SetZoomfile("select * from furniture");
    ASSERT_TRUE(this->control_.LoadZoom());
    EXPECT_EQ(this->query_.queryText, "select * from furniture");
    EXPECT_FALSE(this->query_.isOpen);
    // Multi-column controls follow every field with the separator, so the record {"2", "Desk",
    // "wood"} becomes "2|Desk|wood|". Plain controls keep field 0 only.
    const QStringList expected = std::is_base_of_v<IVettMultiColumn, TypeParam>
                                     ? QStringList{"1|Chair||", "2|Desk|wood|"}
                                     : QStringList{"1", "2"};
    EXPECT_EQ(itemsOf(this->control_), expected);
}

TYPED_TEST(ZoomTest, AQueryThatCannotOpenLeavesNoItems) {
    this->query_.opens = false;
    this->control_.SetQueryModule(&this->query_);
    this->control_.SetZoomfile("select * from furniture");
    EXPECT_FALSE(this->control_.LoadZoom());
    // The items are cleared before Open is tried, so a refused open leaves the list empty rather
    // than holding "kept".
    EXPECT_EQ(itemsOf(this->control_), QStringList{});
}

// LoadZoom takes every field the records hold, whatever the query text names. Display column 2
// shows "Desk", and column 1 is matched by "2", so here columns count from 1.
TEST(MultiColumnZoom, LoadedColumnsAreTheControlsColumns) {
    TableQuery query(kRecords);
    TVettMCZComboBox combo;
    combo.SetQueryModule(&query);
    combo.SetZoomfile("select id, name from furniture");
    combo.SetMultiColumn(true);
    combo.SetMultiDisplayColumn(2);
    ASSERT_TRUE(combo.LoadZoom());
    combo.setCurrentIndex(combo.IndexOfValue("2", 1));
    EXPECT_EQ(combo.Text(), "Desk");
    EXPECT_EQ(combo.Value(), "2");
}

}  // namespace
}  // namespace tw
