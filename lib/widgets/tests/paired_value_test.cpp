/*
 * Checks GetPairedValue, which writes a control's field name, "=", and its value, across the
 * paired-value controls. The field name is the object name until SetFieldName gives another.
 * Controls that offer SetQuotedValue wrap their value in single quotes, double any quote inside,
 * and write null when there is nothing. The date-time picker writes its value in its value format
 * or as a day count, and applies date and time presets from a settable clock once before it is
 * shown.
 */
#include <gtest/gtest.h>

#include <functional>

#include "lib/date_text.h"
#include "lib/format_settings.h"
#include "lib/widgets/paired_value_controls.h"

namespace tw {
namespace {

// Holds when the control has a SetQuotedValue that accepts a bool.
template <class Control>
concept HasQuotedValue = requires(Control& control) {
    control.SetQuotedValue(true);
};

// Compile-time list of which controls offer quoting; adding SetQuotedValue to a control or
// removing it breaks the build here.
static_assert(HasQuotedValue<TVettPVEdit> && HasQuotedValue<TVettPVMemo> && HasQuotedValue<TVettPVComboBox> &&
              HasQuotedValue<TVettPVMCZComboBox> && HasQuotedValue<TVettPVCheckListBox> &&
              HasQuotedValue<TVettPVMCZCheckListBox>);
static_assert(!HasQuotedValue<TVettPVCheckBox> && !HasQuotedValue<TVettPVRadioGroup> &&
              !HasQuotedValue<TVettPVSpinEdit> && !HasQuotedValue<TVettPVDateTimePicker>);

// Builds a control named Name, sets it up and reads its paired value.
template <class Control>
std::function<std::string()> pairedValueOf(const char* name, std::function<void(Control&)> setUp) {
    // Builds the control on each call, so every case gets a fresh control that is destroyed on
    // return; name and setUp are captured by value.
    return [=] {
        Control control;
        control.setObjectName(name);
        setUp(control);
        return control.GetPairedValue();
    };
}

template <class List>
void fillMonths(List& list) {
    list.addItem("March 2024|2024-3");
    list.addItem("April 2024|2024-4");
    list.SetMultiColumn(true);
    list.SetMultiValueColumn(2);
}

TEST(PairedValue, IsTheFieldNameAndTheValueOfEachControl) {
    const struct {
        const char* what;
        std::function<std::string()> pairedValue;
        const char* expected;
    } cases[] = {
        {"edit", pairedValueOf<TVettPVEdit>("txtName", [](auto& c) { c.setText("Bob"); }), "txtName=Bob"},
        {"edit with a field name",
         pairedValueOf<TVettPVEdit>("txtName",
                                    [](auto& c) {
                                        c.SetFieldName("UserName");
                                        c.setText("Bob");
                                    }),
         "UserName=Bob"},
        {"field name emptied again",
         pairedValueOf<TVettPVEdit>("txtName",
                                    [](auto& c) {
                                        c.SetFieldName("UserName");
                                        // Setting an empty field name falls back to the object
                                        // name.
                                        c.SetFieldName("");
                                    }),
         "txtName="},
        {"quoted empty edit", pairedValueOf<TVettPVEdit>("txtName", [](auto& c) { c.SetQuotedValue(true); }),
         "txtName=null"},
        {"quoted edit",
         pairedValueOf<TVettPVEdit>("txtName",
                                    [](auto& c) {
                                        // Quoting doubles a quote inside the text, so O'Brien
                                        // becomes 'O''Brien'; with no text at all, the value is
                                        // the bare word null.
                                        c.SetQuotedValue(true);
                                        c.setText("O'Brien");
                                    }),
         "txtName='O''Brien'"},
        {"memo", pairedValueOf<TVettPVMemo>("memNotes", [](auto& c) { c.setPlainText("a\nb"); }),
         "memNotes=a\r\nb\r\n"},
        {"memo ending in a line break",
         pairedValueOf<TVettPVMemo>("memNotes", [](auto& c) { c.setPlainText("a\n\n"); }),
         "memNotes=a\r\n\r\n"},
        {"empty memo", pairedValueOf<TVettPVMemo>("memNotes", [](auto&) {}), "memNotes="},
        {"quoted memo",
         pairedValueOf<TVettPVMemo>("memNotes",
                                    [](auto& c) {
                                        // Memo lines are joined and ended with \r\n: "a\nb" gives
                                        // "a\r\nb\r\n", "a\n\n" gives "a\r\n\r\n", and an empty
                                        // memo writes nothing. Quoting wraps the line break too:
                                        // 'x\r\n'.
                                        c.SetQuotedValue(true);
                                        c.setPlainText("x");
                                    }),
         "memNotes='x\r\n'"},
        {"checked check box", pairedValueOf<TVettPVCheckBox>("chkOn", [](auto& c) { c.setChecked(true); }),
         "chkOn=-1"},
        {"unchecked check box", pairedValueOf<TVettPVCheckBox>("chkOn", [](auto&) {}), "chkOn=0"},
        {"greyed check box",
         pairedValueOf<TVettPVCheckBox>("chkOn",
                                        [](auto& c) {
                                            // A partly checked box writes 0, like an unchecked
                                            // one, while a checked box writes -1.
                                            c.setTristate(true);
                                            c.setCheckState(Qt::PartiallyChecked);
                                        }),
         "chkOn=0"},
        {"radio group without a choice",
         pairedValueOf<TVettPVRadioGroup>("rgKind",
                                          [](auto& c) {
                                              // With no button chosen, the value is -1.
                                              c.SetItems({"Micro", "Exercise"});
                                          }),
         "rgKind=-1"},
        {"radio group",
         pairedValueOf<TVettPVRadioGroup>("rgKind",
                                          [](auto& c) {
                                              c.SetItems({"Micro", "Exercise"});
                                              c.SetItemIndex(1);
                                          }),
         "rgKind=1"},
        {"spin edit",
         pairedValueOf<TVettPVSpinEdit>("spnLength",
                                        [](auto& c) {
                                            // The range is widened because a spin box's default
                                            // range would not hold -42.
                                            c.setRange(-100, 100);
                                            c.setValue(-42);
                                        }),
         "spnLength=-42"},
        {"editable combo box",
         pairedValueOf<TVettPVComboBox>("cboSound",
                                        [](auto& c) {
                                            // An editable combo box writes its edit text, not an
                                            // item.
                                            c.setEditable(true);
                                            c.setEditText("free text");
                                        }),
         "cboSound=free text"},
        {"quoted combo box",
         pairedValueOf<TVettPVComboBox>("cboSound",
                                        [](auto& c) {
                                            c.addItem("Bell");
                                            // The first added item is current, so quoting gives
                                            // 'Bell'.
                                            c.SetQuotedValue(true);
                                        }),
         "cboSound='Bell'"},
        {"multi-column combo box",
         pairedValueOf<TVettPVMCComboBox>("cboMonth", [](auto& c) { fillMonths(c); }), "cboMonth=2024-3"},
        {"quoted multi-column combo box without a choice",
         pairedValueOf<TVettPVMCComboBox>("cboMonth",
                                          [](auto& c) {
                                              fillMonths(c);
                                              // With no current item, quoting writes null, as for
                                              // an empty edit.
                                              c.setCurrentIndex(-1);
                                              c.SetQuotedValue(true);
                                          }),
         "cboMonth=null"},
        {"zoom combo box", pairedValueOf<TVettPVZComboBox>("cboChair", [](auto& c) { c.addItem("Chair"); }),
         "cboChair=Chair"},
        {"multi-column zoom combo box",
         pairedValueOf<TVettPVMCZComboBox>("cboMonth",
                                           [](auto& c) {
                                               fillMonths(c);
                                               c.setCurrentIndex(1);
                                               c.SetQuotedValue(true);
                                           }),
         "cboMonth='2024-4'"},
        {"check list box without a current item",
         pairedValueOf<TVettPVCheckListBox>("clbTopics",
                                            [](auto& c) {
                                                // Without a current item, a check list box writes an
                                                // empty value.
                                                c.addItems({"Chair", "Desk"});
                                            }),
         "clbTopics="},
        {"check list box",
         pairedValueOf<TVettPVCheckListBox>("clbTopics",
                                            [](auto& c) {
                                                c.addItems({"Chair", "Desk"});
                                                c.SetItemIndex(1);
                                            }),
         "clbTopics=Desk"},
        {"multi-column check list box",
         pairedValueOf<TVettPVMCCheckListBox>("clbMonths",
                                              [](auto& c) {
                                                  fillMonths(c);
                                                  c.SetItemIndex(0);
                                              }),
         "clbMonths=2024-3"},
        {"zoom check list box",
         pairedValueOf<TVettPVZCheckListBox>("clbTopics",
                                             [](auto& c) {
                                                 c.addItems({"Chair", "Desk"});
                                                 c.SetItemIndex(0);
                                                 c.SetQuotedValue(true);
                                             }),
         "clbTopics='Chair'"},
        {"multi-column zoom check list box",
         pairedValueOf<TVettPVMCZCheckListBox>("clbMonths",
                                               [](auto& c) {
                                                   fillMonths(c);
                                                   c.SetItemIndex(1);
                                               }),
         "clbMonths=2024-4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.pairedValue(), c.expected) << c.what;
}

TEST(PairedValue, IsReachedThroughTheInterface) {
    TVettPVSpinEdit spin;
    spin.setObjectName("spnCycle");
    spin.setValue(7);
    // Through the interface, the field name starts as the object name, and SetFieldName changes
    // what GetPairedValue writes.
    IVettPairedValue& paired = spin;
    EXPECT_EQ(paired.GetFieldName(), "spnCycle");
    paired.SetFieldName("CycleLength");
    EXPECT_EQ(paired.GetPairedValue(), "CycleLength=7");
}

// The picker at 5 March 2024 14:07:09 with English separators.
class DateTimePickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Resets the settings before parsing, so "3/5/2024" is read month first whatever another
        // test left behind.
        SetDefaultFormatSettings(FormatSettings{});
        picker_.setObjectName("dtpWhen");
        picker_.SetDateTime(*TryStrToDateTime("3/5/2024 14:07:09"));
    }
    // In this format mm is the month and nn the minutes.
    std::string shown() const { return FormatDateTime("yyyy-mm-dd hh:nn:ss", picker_.DateTime()); }

    TVettPVDateTimePicker picker_;
};

TEST_F(DateTimePickerTest, WritesItsValueQuotedInItsFormat) {
    // In the default value format the mm after hh means minutes, so the date and time are written
    // as "20240305 14:07:09".
    EXPECT_EQ(picker_.GetValueFormat(), "yyyymmdd hh:mm:ss");
    EXPECT_EQ(picker_.GetPairedValue(), "dtpWhen='20240305 14:07:09'");
    picker_.SetValueFormat("yyyy-mm-dd");
    picker_.SetFieldName("StartDate");
    EXPECT_EQ(picker_.GetPairedValue(), "StartDate='2024-03-05'");
}

TEST_F(DateTimePickerTest, WritesItsValueAsADayCount) {
    picker_.SetValueAsExtended(true);
    picker_.SetDateTime(*TryStrToDateTime("3/5/2024 12:00:00"));
    // The whole part counts days and the fraction is the time of day, so 12:00 adds .5.
    EXPECT_EQ(picker_.GetPairedValue(), "dtpWhen=45356.5");
}

TEST_F(DateTimePickerTest, PresetsSetTheDateAndTheTime) {
    const TDateTime now = *TryStrToDateTime("3/15/2024 10:20:30");
    // The clock says 15 March 10:20:30. Start of day sets 00:00:01, not midnight, and end of day
    // sets 23:59:59. ptNone keeps the set time 14:07:09, and psNone keeps the set date 5 March.
    const struct {
        TPreSetDate date;
        TPreSetTime time;
        const char* expected;
    } cases[] = {
        {psStartOfMonth, ptStartOfDay, "2024-03-01 00:00:01"},
        {psEndOfMonth, ptEndOfDay, "2024-03-31 23:59:59"},
        {psStartOfYear, ptMidday, "2024-01-01 12:00:00"},
        {psEndOfYear, ptNow, "2024-12-31 10:20:30"},
        {psToday, ptNone, "2024-03-15 14:07:09"},
        {psNone, ptMidday, "2024-03-05 12:00:00"},
        {psNone, ptNone, "2024-03-05 14:07:09"},
    };
    for (const auto& c : cases) {
        // Reset on each pass, because Loaded changes the picker's date and time.
        picker_.SetDateTime(*TryStrToDateTime("3/5/2024 14:07:09"));
        picker_.SetClock([now] { return now; });
        picker_.SetPreSetDate(c.date);
        picker_.SetPreSetTime(c.time);
        picker_.Loaded();
        EXPECT_EQ(shown(), c.expected) << c.date << " " << c.time;
    }
}

TEST(DateTimePicker, AppliesItsPresetsOnceBeforeItIsShown) {
    int clockReads = 0;
    TVettPVDateTimePicker picker;
    picker.SetClock([&] {
        ++clockReads;
        return *TryEncodeDate(2024, 3, 15);
    });
    picker.SetPreSetDate(psStartOfMonth);
    // Without Loaded, polishing applies the presets and reads the clock once, so 15 March becomes
    // 1 March.
    picker.ensurePolished();
    EXPECT_EQ(clockReads, 1);
    EXPECT_EQ(picker.date(), QDate(2024, 3, 1));

    TVettPVDateTimePicker loadedByHand;
    loadedByHand.SetClock([&] {
        ++clockReads;
        return *TryEncodeDate(2024, 3, 15);
    });
    loadedByHand.Loaded();
    loadedByHand.ensurePolished();
    // After Loaded has run, polishing does not apply presets again, so the count only rises from 1
    // to 2.
    EXPECT_EQ(clockReads, 2);
}

}  // namespace
}  // namespace tw
