/*
 * Tests TClusterList, an in-memory table that keeps each record as text with every column ended by
 * '|', such as "a|1|x|". The tests also cover TClusterItem, the field definition that reads,
 * checks and formats one column of the current record. The fixture builds a three-column table and
 * routes every OnError call into a list of "number message" strings, so one test can check a whole
 * run of failures in order. The add helper drives the usual Append, assign, Post sequence. Most
 * tests open the table first, because field access and scrolling on a closed table are reported as
 * error 1.
 */
#include "breaklog/cluster_list.h"

#include <gtest/gtest.h>

#include "lib/format_settings.h"

namespace tw {
namespace {

// A table with fields Name (key), Size (required, integer) and Note (size 5).
class ClusterListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Resets the global format settings, so currency, date and number expectations here do not
        // depend on what an earlier test set.
        SetDefaultFormatSettings(FormatSettings());
        TClusterItems& fields = table.FieldDefs();
        // The arguments are name, type, size, required and key. The caption is what error messages
        // show for this field, as in "Item name is required.", while Size has no caption and is
        // shown by its name.
        fields.AddFieldDef("Name", ftString, 0, false, true).Caption = "Item name";
        fields.AddFieldDef("Size", ftInteger, 0, true, false);
        fields.AddFieldDef("Note", ftString, 5, false, false);
        // Joins the error number and message into one string so a test can compare the whole error
        // history with a single vector.
        table.OnError = [this](TClusterList&, int errNum, const std::string& message) {
            errors.push_back(std::to_string(errNum) + " " + message);
        };
    }

    // Appends and posts one record; false when the post fails.
    bool add(const char* name, int64_t size, const char* note = "") {
        // The && chain stops at the first failing step and leaves the table as that step left it.
        // For example, when Post fails the table is still in csInsert with the half-built row in
        // place.
        return table.Append() && field("Name").SetAsString(name) && field("Size").SetAsInteger(size) &&
               field("Note").SetAsString(note) && table.Post();
    }
    // Dereferences the lookup without a check, so use it only with the three names defined in
    // SetUp.
    TClusterItem& field(const char* name) { return *table.FieldByName(name); }

    TClusterList table;
    std::vector<std::string> errors;
};

// A record count of -1 tells a closed table apart from an open, empty one, which reports 0 and
// Eof.
TEST_F(ClusterListTest, RecordCountIsMinusOneWhileClosed) {
    EXPECT_EQ(table.RecordCount(), -1);
    EXPECT_EQ(table.State(), csInactive);
    table.Open();
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_TRUE(table.Eof());
    table.Close();
    EXPECT_EQ(table.RecordCount(), -1);
}

TEST_F(ClusterListTest, OneRecordIsNotAtItsEndUntilNext) {
    table.Open();
    ASSERT_TRUE(add("a", 1));
    table.Close();
    // SetActive(true) opens the table like Open, and the single record is current rather than past
    // the end.
    table.SetActive(true);
    EXPECT_FALSE(table.Eof());
    table.Close();
    table.Open();
    EXPECT_FALSE(table.Eof());
    EXPECT_EQ(field("Name").AsString(), "a");
    // Eof only turns true once Next moves past the last record, and RecNo stays on that record,
    // here 0.
    table.Next();
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.RecNo(), 0);
}

TEST_F(ClusterListTest, ReadingPatternVisitsEveryRecordOnce) {
    table.Open();
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(add(name, 1));
    std::string visited;
    // Open on a table that is already open rewinds to the first record. After the adds the cursor
    // sits on "c", so without the rewind the loop would visit only "c".
    for (table.Open(); !table.Eof(); table.Next())
        visited += field("Name").AsString();
    EXPECT_EQ(visited, "abc");
}

TEST_F(ClusterListTest, EventsFireInTheirOrder) {
    std::vector<std::string> events;
    // Builds one handler per event name that appends that name to the shared list, so the list
    // records the exact firing order.
    const auto log = [&events](const char* name) {
        return [&events, name](TClusterList&) { events.push_back(name); };
    };
    table.BeforeOpen = log("BeforeOpen");
    table.AfterOpen = log("AfterOpen");
    table.BeforeScroll = log("BeforeScroll");
    table.AfterScroll = log("AfterScroll");
    table.BeforeInsert = log("BeforeInsert");
    table.AfterInsert = log("AfterInsert");
    table.BeforePost = log("BeforePost");
    table.AfterPost = log("AfterPost");
    table.BeforeEdit = log("BeforeEdit");
    table.AfterEdit = log("AfterEdit");
    table.BeforeCancel = log("BeforeCancel");
    table.AfterCancel = log("AfterCancel");
    table.BeforeClose = log("BeforeClose");
    table.AfterClose = log("AfterClose");
    table.OnCalcFields = log("OnCalcFields");
    table.Open();
    // Append fires BeforeInsert, then scrolls to the new row (BeforeScroll), then AfterInsert and
    // AfterScroll.
    table.Append();
    field("Name").SetAsString("a");
    field("Size").SetAsInteger(1);
    table.Post();
    // Assigning a field of a posted record starts an edit on its own, which fires BeforeEdit and
    // AfterEdit before the value is stored.
    field("Size").SetAsInteger(2);
    table.Cancel();
    // Changing Kind on the live definition takes effect at once: the next assignment to Note also
    // fires OnCalcFields.
    table.FieldDefs()[2].Kind = ckCalculated;
    field("Note").SetAsString("x");
    // Close fires no post or cancel events.
    table.Close();
    EXPECT_EQ(events,
              (std::vector<std::string>{
                  "BeforeOpen",   "AfterOpen",    "AfterScroll",  "BeforeScroll", "AfterScroll",  // Open
                  "BeforeInsert", "BeforeScroll", "AfterInsert",  "AfterScroll",                  // Append
                  "BeforePost",   "AfterPost",                                                    // Post
                  "BeforeEdit",   "AfterEdit",    "BeforeCancel", "AfterCancel",  // edit, cancel
                  "BeforeEdit",   "AfterEdit",    "OnCalcFields",                 // calculated
                  "BeforeClose",  "AfterClose"}));
    // The "x" assigned during the edit is already in the stored row after Close, so field setters
    // write straight into the record text.
    EXPECT_EQ(table.Records()[0], "a|1|x|");
}

TEST_F(ClusterListTest, ErrorsGoToOnErrorWithTheirNumbersAndTexts) {
    // Assigning a field while the table is closed fails with error 1, and so does First.
    EXPECT_FALSE(field("Name").SetAsString("a"));
    EXPECT_FALSE(table.First());
    // An unknown name returns nullptr and reports error 2.
    EXPECT_EQ(table.FieldByName("Colour"), nullptr);
    table.Open();
    ASSERT_TRUE(add("a", 1));
    // Changing the key of a posted record fails with error 5.
    EXPECT_FALSE(field("Name").SetAsString("b"));
    table.Cancel();
    // "A" collides with the existing "a", so the uniqueness check ignores case. The message names
    // the field by its caption, and the failed Post leaves the table in csInsert.
    EXPECT_FALSE(add("A", 2));
    EXPECT_EQ(table.State(), csInsert);
    table.Cancel();
    table.Append();
    field("Name").SetAsString("c");
    // Size is required but never assigned, so Post fails with error 3.
    EXPECT_FALSE(table.Post());
    table.Cancel();
    table.FieldDefs()[2].ReadOnly = true;
    EXPECT_FALSE(field("Note").SetAsString("x"));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "1 Dataset not Open",
                          "1 Dataset not Open",
                          "2 Field Colour not found",
                          "5 Cannot modify primary key",
                          "4 The fields Item name are already being used and must be unique.",
                          "3 Size is required.",
                          "6 Note is read only.",
                      }));
    // LastError keeps only the most recent error, here the read-only one.
    EXPECT_EQ(table.LastError().ErrNum, 6);
    EXPECT_EQ(table.LastError().Message, "Note is read only.");
}

TEST_F(ClusterListTest, AFailedPostKeepsTheRecordAsBuilt) {
    table.Open();
    ASSERT_TRUE(add("a", 1));
    table.Append();
    field("Note").SetAsString("n");
    // Name is a required key and was never assigned, so Post fails. The row stays in the list
    // exactly as built, with only Note filled.
    EXPECT_FALSE(table.Post());
    EXPECT_EQ(table.State(), csInsert);
    EXPECT_EQ(table.Records().back(), "||n|");
    // The table cannot scroll away from the unposted row, and the last reported error is still the
    // missing name.
    EXPECT_FALSE(table.Next());
    EXPECT_EQ(errors.back(), "3 Item name is required.");
}

TEST_F(ClusterListTest, AssigningTheSameKeyIsAccepted) {
    table.Open();
    ASSERT_TRUE(add("a", 1));
    // Assigning the key the value it already holds does not count as changing it, so it raises no
    // error 5 and the edit posts.
    EXPECT_TRUE(field("Name").SetAsString("a"));
    EXPECT_TRUE(table.Post());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ClusterListTest, TextValuesAreTrimmedFlattenedAndCut) {
    table.Open();
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        {" abcd\r\nxy", "abcd"},  // "abcd xy" cut to "abcd " and right-trimmed
        {"  ab  ", "ab"},        {"a\r\nb", "a b"},
        {"a\nb", "a\nb"},  // without a carriage return line feeds stay
        {"abcdefgh", "abcde"},
    };
    ASSERT_TRUE(add("k", 1));
    for (const auto& c : cases) {
        // Each assignment edits the same posted record, and each value is read back after it is
        // stored.
        ASSERT_TRUE(field("Note").SetAsString(c.given));
        EXPECT_EQ(field("Note").AsString(), c.stored) << c.given;
    }
}

TEST_F(ClusterListTest, AssigningToAShortRecordPadsItsColumns) {
    table.Open();
    ASSERT_TRUE(add("k", 1));
    table.Close();
    TClusterList copy;
    // Assign copies the record "k|1||", which has three columns; the copy then gains a fourth
    // definition.
    copy.Assign(table);
    copy.FieldDefs().Add().FieldName = "Extra";
    copy.Open();
    // Writing column 4 of a three-column record pads the record with empty columns up to that
    // position, giving "k|1||e|".
    EXPECT_TRUE(copy.FieldByName("Extra")->SetAsString("e"));
    EXPECT_EQ(copy.Records()[0], "k|1||e|");
}

// The copy has four definitions, but only Name and Size are assigned. Columns that were never
// written read as empty text, and the integer column gives back the text "2" as stored.
TEST_F(ClusterListTest, MissingColumnsReadEmpty) {
    TClusterList wide;
    wide.Assign(table);
    wide.FieldDefs().Add().FieldName = "Fourth";
    wide.Open();
    wide.Append();
    ASSERT_TRUE(wide.FieldByName("Name")->SetAsString("a"));
    ASSERT_TRUE(wide.FieldByName("Size")->SetAsString("2"));
    ASSERT_TRUE(wide.Post());
    EXPECT_EQ(wide.FieldByName("Note")->AsString(), "");
    EXPECT_EQ(wide.FieldByName("Fourth")->AsString(), "");
    EXPECT_EQ(wide.FieldByName("Size")->AsString(), "2");
}

TEST_F(ClusterListTest, FindsFieldsByNameWithoutCaseOrByPosition) {
    // Name matching ignores case. Text that is not a name is then tried as a zero-based position.
    EXPECT_EQ(table.FindField("NOTE"), &table.FieldDefs()[2]);
    EXPECT_EQ(table.FindField("2"), &table.FieldDefs()[2]);
    EXPECT_EQ(table.FindField("0"), &table.FieldDefs()[0]);
    // Position 3 is past the last of the three fields, and text that is neither a name nor a valid
    // position returns nullptr.
    EXPECT_EQ(table.FindField("3"), nullptr);
    EXPECT_EQ(table.FindField("x"), nullptr);
    EXPECT_EQ(table.FindField(""), nullptr);
    table.FieldDefs()[1].FieldName = "2";
    // Once field 1 is named "2", it wins over position 2, so name matching comes before position
    // lookup.
    EXPECT_EQ(table.FindField("2"), &table.FieldDefs()[1]);
}

TEST_F(ClusterListTest, CancelUndoesAnEditOrAnInsert) {
    table.Open();
    ASSERT_TRUE(add("a", 1, "n"));
    field("Note").SetAsString("m");
    // The assignment starts an edit, and SavedRecord holds the row as it was before that edit.
    // Cancel writes it back.
    EXPECT_EQ(table.SavedRecord(), "a|1|n|");
    table.Cancel();
    EXPECT_EQ(table.Records()[0], "a|1|n|");
    table.Append();
    // Cancelling an insert removes the appended row and returns to the last remaining record in
    // browse state.
    table.Cancel();
    EXPECT_EQ(table.Records().size(), 1u);
    EXPECT_EQ(table.RecNo(), 0);
    EXPECT_EQ(table.State(), csBrowse);
}

TEST_F(ClusterListTest, EditOnAnEmptyTableAppends) {
    table.Open();
    // Edit with no current record switches to insert and appends a row of three empty columns.
    ASSERT_TRUE(table.Edit());
    EXPECT_EQ(table.State(), csInsert);
    EXPECT_EQ(table.Records(), std::vector<std::string>{"|||"});
}

TEST_F(ClusterListTest, ClearKeepsFieldsWhenAsked) {
    table.Open();
    ASSERT_TRUE(add("a", 1));
    // Clear(true) drops the records but keeps the definitions. Clear(false) also drops the
    // definitions and ends the pending insert, leaving browse state.
    table.Clear(true);
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_EQ(table.FieldCount(), 3);
    EXPECT_TRUE(table.Eof());
    table.Append();
    table.Clear(false);
    EXPECT_EQ(table.FieldCount(), 0);
    EXPECT_EQ(table.State(), csBrowse);
}

TEST_F(ClusterListTest, AssignCopiesTheTableButNotActive) {
    table.DataSetID = "set";
    table.Open();
    ASSERT_TRUE(add("a", 1));
    ASSERT_TRUE(add("b", 2));
    TClusterList copy;
    // Assign copies the dataset ID, records, cursor position and definitions. The cursor is on
    // record 1, the last one added, but the copy stays closed.
    copy.Assign(table);
    EXPECT_EQ(copy.DataSetID, "set");
    EXPECT_EQ(copy.Records(), table.Records());
    EXPECT_EQ(copy.RecNo(), 1);
    EXPECT_EQ(copy.State(), csBrowse);
    EXPECT_FALSE(copy.Active());
    EXPECT_EQ(copy.FieldDefs()[0].Caption, "Item name");
    EXPECT_TRUE(copy.FieldDefs()[0].IsKey);
}

TEST_F(ClusterListTest, KeyFilterAndLocateKey) {
    table.Open();
    ASSERT_TRUE(add("O'Brien", 1));
    ASSERT_TRUE(add("b", 2));
    // The plain form is the current record's key values, each ended with '|'. The SQL form is
    // "name = value" for each key field.
    EXPECT_EQ(table.KeyFilter(false), "b|");
    EXPECT_EQ(table.KeyFilter(true), "Name = 'b'");
    // LocateKey ignores case, moves the cursor to the match and returns its index. The SQL form
    // then doubles the quote in O'Brien.
    EXPECT_EQ(table.LocateKey("o'brien"), 0);
    EXPECT_EQ(table.RecNo(), 0);
    EXPECT_EQ(table.KeyFilter(true), "Name = 'O''Brien'");
    // A key given with its trailing '|' matches as well. No match, empty text, or a table with no
    // key field all return -1.
    EXPECT_EQ(table.LocateKey("b|"), 1);
    EXPECT_EQ(table.LocateKey("c"), -1);
    EXPECT_EQ(table.LocateKey(""), -1);
    table.FieldDefs()[0].IsKey = false;
    EXPECT_EQ(table.LocateKey("b"), -1);
}

TEST(ClusterListKeys, SqlFormFollowsTheFieldType) {
    SetDefaultFormatSettings(FormatSettings());
    TClusterList table;
    TClusterItems& fields = table.FieldDefs();
    const TFieldType types[] = {ftInteger, ftBoolean, ftFloat, ftDateTime, ftDate, ftString, ftLargeint};
    for (TFieldType type : types)
        fields.AddFieldDef(FieldTypeName(type), type, 0, false, true);
    table.Open();
    table.Append();
    const char* values[] = {"042", "yes", "2.506", "3/15/2024 2:05 pm", "12/31/1899", "", "-7"};
    for (int i = 0; i < fields.Count(); ++i)
        ASSERT_TRUE(fields[i].SetAsString(values[i]));
    // The SQL values are normalized: 042 becomes 42, yes becomes 1, and 2.506 is rounded to 2.51.
    // The date-time is re-written zero-padded and quoted, and the date 12/31/1899 becomes NULL.
    // The plain form keeps each text as typed.
    EXPECT_EQ(
        table.KeyFilter(true),
        "ftInteger = 42 and ftBoolean = 1 and ftFloat = 2.51 and ftDateTime = '03/15/2024 02:05 pm' and "
        "ftDate = NULL and ftString = NULL and ftLargeint = -7");
    EXPECT_EQ(table.KeyFilter(false), "042|yes|2.506|3/15/2024 2:05 pm|12/31/1899||-7|");
}

TEST(ClusterItem, FormatsNumbersAndDatesByDisplayFormat) {
    SetDefaultFormatSettings(FormatSettings());
    TClusterList table;
    TClusterItems& fields = table.FieldDefs();
    fields.AddFieldDef("Price", ftCurrency, 0, false, false);
    fields.AddFieldDef("Amount", ftFloat, 0, false, false).DisplayFormat = "0.0";
    fields.AddFieldDef("When", ftDate, 0, false, false).DisplayFormat = "yyyy-mm-dd";
    fields.AddFieldDef("Text", ftString, 0, false, false).DisplayFormat = "0.0";
    fields.AddFieldDef("Count", ftInteger, 0, false, false).DisplayFormat = "#,##0";
    table.Open();
    table.Append();
    const char* values[] = {"1.5", "2.46", "3/15/2024", "2.46", "many"};
    for (int i = 0; i < fields.Count(); ++i)
        ASSERT_TRUE(fields[i].SetAsString(values[i]));
    // Currency with no display format still shows a symbol and two decimals under the default
    // settings.
    EXPECT_EQ(fields[0].AsString(), "$1.50");
    // "0.0" rounds 2.46 to 2.5. The same format on a string field is ignored, and #,##0 on text
    // that is not a number shows 0.
    EXPECT_EQ(fields[1].AsString(), "2.5");
    EXPECT_EQ(fields[2].AsString(), "2024-03-15");
    EXPECT_EQ(fields[3].AsString(), "2.46");
    EXPECT_EQ(fields[4].AsString(), "0");
    // Date text that does not parse is shown as it was given.
    ASSERT_TRUE(fields[2].SetAsString("soon"));
    EXPECT_EQ(fields[2].AsString(), "soon");
    EXPECT_EQ(fields[4].AsInteger(), 0);
}

// Uses an ftUnknown field so that only the raw text decides the results. AsInteger accepts whole
// numbers only, so "1.5" reads as 0. AsBoolean is true for "-1", "Yes" and "t" but false for "12"
// and "".
TEST(ClusterItem, ReadsWholeNumbersAndBooleanText) {
    TClusterList table;
    table.FieldDefs().AddFieldDef("V", ftUnknown, 0, false, false);
    table.Open();
    const struct {
        const char* text;
        int64_t number;
        bool boolean;
    } cases[] = {{"12", 12, false}, {"-1", -1, true}, {"Yes", 0, true},
                 {"1.5", 0, false}, {"t", 0, true},   {"", 0, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(table.FieldDefs()[0].SetAsString(c.text));
        EXPECT_EQ(table.FieldDefs()[0].AsInteger(), c.number) << c.text;
        EXPECT_EQ(table.FieldDefs()[0].AsBoolean(), c.boolean) << c.text;
    }
}

TEST(ClusterItem, DefinitionDefaultsAndDerivedValues) {
    TClusterItems items;
    TClusterItem& item = items.Add();
    // With no FieldName, the display name falls back to the class name.
    EXPECT_EQ(item.GetDisplayName(), "TClusterItem");
    EXPECT_TRUE(item.Visible);
    // The default display width is 10. Once Size is set, the width becomes Size plus 2, so 30
    // gives 32, until SetDisplayWidth overrides it.
    EXPECT_EQ(item.DisplayWidth(), 10);
    item.Size = 30;
    EXPECT_EQ(item.DisplayWidth(), 32);
    item.SetDisplayWidth(4);
    EXPECT_EQ(item.DisplayWidth(), 4);
    // SetDataType resets Alignment: right for ftBCD but left for ftLargeint.
    item.SetDataType(ftBCD);
    EXPECT_EQ(item.Alignment, taRightJustify);
    item.SetDataType(ftLargeint);
    EXPECT_EQ(item.Alignment, taLeftJustify);
    item.FieldName = "Amount";
    item.DisplayFormat = "0.00";
    item.Alignment = taCenter;
    EXPECT_EQ(item.GetDisplayName(), "Amount");

    TClusterItem& copy = items.Add();
    // FieldIndex defaults to the item's position in the collection.
    EXPECT_EQ(copy.FieldIndex, 1);
    // Assign copies the name, alignment and FieldIndex. It does not copy DisplayFormat or the
    // explicit width, so the copy's width goes back to Size plus 2, which is 32.
    copy.Assign(item);
    EXPECT_EQ(copy.FieldName, "Amount");
    EXPECT_EQ(copy.Alignment, taCenter);
    EXPECT_EQ(copy.FieldIndex, 0);
    EXPECT_EQ(copy.DisplayFormat, "");
    EXPECT_EQ(copy.DisplayWidth(), 32);
}

}  // namespace
}  // namespace tw
