/*
 * Tests the table file format end to end through TClusterList and the writer functions. A small
 * example must load to known values and be written back byte for byte. TableFile, from
 * table_file_bytes.h, builds files with one part replaced, to show which encodings each value
 * accepts and which it refuses. Other tests cover version tolerance, the magic, every item
 * property, error messages that name the source and the faulty property, length checks, UTF-16 to
 * UTF-8 conversion, cut or damaged files, the load filter and file-level errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "breaklog/break_log.h"
#include "breaklog/cluster_list.h"
#include "breaklog/cluster_list_writer.h"
#include "breaklog/tests/table_file_bytes.h"
#include "lib/files.h"

namespace tw {
namespace {

using namespace tw::testing;

// The example of the format: one field Year, one record "2024|".
const std::string kExample =
    bytes({0x06, 0x04}) + "RQCL" + bytes({0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0x3F}) +
    bytes({0x02, 0x00, 0x06, 0x00, 0x0E, 0x01, 0x09}) + "FieldName" + bytes({0x06, 0x04}) + "Year" +
    bytes({0x0A}) + "FieldIndex" + bytes({0x02, 0x00, 0x00, 0x00, 0x06, 0x05}) + "2024" + bytes({0x7C});

// Loads Bytes; the error message when it fails, else "".
std::string loadError(TClusterList& table, const std::string& fileBytes) {
    // Every file is loaded under the source name "test.HLV", so each expected failure message
    // starts with "test.HLV: ".
    return table.LoadFromBytes(fileBytes, "test.HLV") ? "" : table.LastError().Message;
}

// A successful load leaves the table in browse state on its first record, so Eof is false.
TEST(TableFile, ReadsTheExampleByteForByte) {
    TClusterList table;
    ASSERT_TRUE(table.LoadFromBytes(kExample, "example"));
    ASSERT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(table.FieldDefs()[0].FieldName, "Year");
    EXPECT_EQ(table.FieldDefs()[0].FieldIndex, 0);
    EXPECT_EQ(table.DataSetID, "");
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.State(), csBrowse);
    EXPECT_FALSE(table.Eof());
    // FieldByName finds "Year" by "year", so the lookup ignores case.
    EXPECT_EQ(table.FieldByName("year")->AsInteger(), 2024);
}

// The writer must produce exactly the bytes the loader accepted above: an empty DataSetID, then
// the one record.
TEST(TableFile, WritesTheExampleByteForByte) {
    TClusterItems fields;
    fields.Add().FieldName = "Year";
    std::string written = EncodeClusterListHeader("", fields);
    AppendClusterListRecord(written, "2024|");
    EXPECT_EQ(written, kExample);
}

// Every encoding each kind of value accepts, and some it refuses, in one table:
// strings in the magic and a record, integers in the ignored third value and in
// FieldIndex, floats in the version.
TEST(TableFile, AcceptsEachTypeByteItsValueTakes) {
    // Each case replaces one part of a default TableFile. An accepted case must still load one
    // record whose Year reads 2024, so every replacement encodes the same value another way.
    struct Case {
        const char* what;
        void (*apply)(TableFile&);
        const char* error;  // "" when the file loads
    };
    const Case cases[] = {
        {"magic as short string", [](TableFile& f) { f.Magic = shortString("RQCL"); }, ""},
        {"magic as long string", [](TableFile& f) { f.Magic = longString("RQCL"); }, ""},
        {"magic as wide string", [](TableFile& f) { f.Magic = wideString("RQCL"); }, ""},
        {"magic as UTF-8 string", [](TableFile& f) { f.Magic = utf8String("RQCL"); }, ""},
        {"magic as identifier", [](TableFile& f) { f.Magic = ident("RQCL"); }, "Invalid property value"},
        {"record as long string", [](TableFile& f) { f.Records = {longString("2024|")}; }, ""},
        {"record as wide string", [](TableFile& f) { f.Records = {wideString("2024|")}; }, ""},
        {"record as UTF-8 string", [](TableFile& f) { f.Records = {utf8String("2024|")}; }, ""},
        {"record as integer",
         [](TableFile& f) {
             // A record held as anything but a string is refused.
             f.Records = {bytes({2, 7})};
         },
         "Invalid property value"},
        {"third value as 8-bit",
         [](TableFile& f) {
             // The third value takes the 8-, 16- and 32-bit integer forms, matching ReadInteger's
             // types 2, 3 and 4.
             f.Ignored = bytes({2, 0xFF});
         },
         ""},
        {"third value as 16-bit",
         [](TableFile& f) {
             f.Ignored = bytes({3, 0xFF, 0x7F});
         },
         ""},
        {"third value as 32-bit",
         [](TableFile& f) {
             f.Ignored = bytes({4, 1, 2, 3, 4});
         },
         ""},
        {"third value as 64-bit",
         [](TableFile& f) {
             // Type 19 is not one of ReadInteger's types, so a 64-bit integer is refused even when
             // it is zero.
             f.Ignored = bytes({19, 0, 0, 0, 0, 0, 0, 0, 0});
         },
         "Invalid property value"},
        {"third value as float", [](TableFile& f) { f.Ignored = doubleFloat(0); }, "Invalid property value"},
        {"version as extended", [](TableFile& f) { f.Version = extended(1.0); }, ""},
        {"version as double", [](TableFile& f) { f.Version = doubleFloat(1.0); }, ""},
        {"version as 64-bit",
         [](TableFile& f) {
             // The version goes through ReadFloat, which does take types 19, 2, 3 and 4, so every
             // integer form of 1 is accepted.
             f.Version = bytes({19, 1, 0, 0, 0, 0, 0, 0, 0});
         },
         ""},
        {"version as 8-bit",
         [](TableFile& f) {
             f.Version = bytes({2, 1});
         },
         ""},
        {"version as 16-bit",
         [](TableFile& f) {
             f.Version = bytes({3, 1, 0});
         },
         ""},
        {"version as 32-bit",
         [](TableFile& f) {
             f.Version = bytes({4, 1, 0, 0, 0});
         },
         ""},
        {"version as string", [](TableFile& f) { f.Version = shortString("1"); }, "Invalid property value"},
        {"FieldIndex as 16-bit",
         [](TableFile& f) {
             // FieldIndex is an integer property, so it accepts the same 16- and 32-bit forms as
             // the third value.
             f.Fields = bytes({14, 1}) + name("FieldName") + shortString("Year") + name("FieldIndex") +
                        bytes({3, 0, 0, 0, 0});
         },
         ""},
        {"FieldIndex as 32-bit",
         [](TableFile& f) {
             f.Fields = bytes({14, 1}) + name("FieldName") + shortString("Year") + name("FieldIndex") +
                        bytes({4, 0, 0, 0, 0, 0, 0});
         },
         ""},
        {"FieldIndex as 64-bit",
         [](TableFile& f) {
             // The refusal names the class and the property being read.
             f.Fields = bytes({14, 1}) + name("FieldName") + shortString("Year") + name("FieldIndex") +
                        bytes({19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
         },
         "Error reading TClusterItem.FieldIndex: Invalid property value"},
    };
    for (const Case& c : cases) {
        TableFile file;
        c.apply(file);
        TClusterList table;
        const std::string error = loadError(table, file.Bytes());
        // An empty expected error marks a case that must load.
        if (*c.error == '\0') {
            EXPECT_EQ(error, "") << c.what;
            EXPECT_EQ(table.RecordCount(), 1) << c.what;
            EXPECT_EQ(table.FieldByName("Year") ? table.FieldByName("Year")->AsInteger() : 0, 2024) << c.what;
        } else {
            EXPECT_EQ(error, std::string("test.HLV: ") + c.error) << c.what;
            // After a refused load the table is inactive, not left half-filled.
            EXPECT_FALSE(table.Active()) << c.what;
        }
    }
}

// A version is accepted within 0.005 of 1, as a double or an extended: 1.005 and 0.996 pass, while
// 1.006 and 0.994 fail. Negative values and the integer 2 are refused too.
TEST(TableFile, AcceptsVersionsWithinFiveThousandthsOfOne) {
    const struct {
        std::string version;
        bool accepted;
    } cases[] = {
        {doubleFloat(1.005), true},
        {doubleFloat(1.006), false},
        {doubleFloat(0.996), true},
        {doubleFloat(0.994), false},
        {extended(1.004), true},
        {extended(1.01), false},
        {extended(-1.0), false},
        {bytes({2, 2}), false},
        {bytes({5, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F, 0xFF}), false},
    };
    for (const auto& c : cases) {
        TableFile file;
        file.Version = c.version;
        TClusterList table;
        const std::string error = loadError(table, file.Bytes());
        // Each failure prints the version bytes in hex for diagnosis.
        EXPECT_EQ(error, c.accepted
                             ? ""
                             : "test.HLV: This file was created with a different version of the clusterlist.")
            << hex(c.version);
    }
}

// The magic must match exactly: lower case, shorter, longer and empty strings all give "Invalid
// File Format".
TEST(TableFile, RefusesAnotherMagic) {
    for (const char* magic : {"rqcl", "RQC", "RQCLX", ""}) {
        TableFile file;
        file.Magic = shortString(magic);
        TClusterList table;
        EXPECT_EQ(loadError(table, file.Bytes()), "test.HLV: Invalid File Format") << magic;
    }
}

// Boolean properties accept type bytes as well as identifiers in either case ("true", "False").
// DisplayFormat "#,##0" makes AsString of 1234 give "1,234".
TEST(TableFile, ReadsEveryItemProperty) {
    TableFile file;
    file.Fields = bytes({14, 1}) + name("caption") + shortString("Break kind") + name("FieldName") +
                  shortString("BreakType") + name("DataType") + ident("FTINTEGER") + name("Required") +
                  bytes({9}) + name("Size") + bytes({2, 2}) + name("IsKey") + ident("true") +
                  name("Visible") + ident("False") + name("ReadOnly") + bytes({8}) + name("Kind") +
                  ident("ckCalculated") + name("Alignment") + ident("taCenter") + name("DisplayWidth") +
                  bytes({2, 7}) + name("FieldIndex") + bytes({2, 0}) + name("DisplayFormat") +
                  shortString("#,##0") + bytes({0, 0});
    file.DataSetID = shortString("MonthlyBreakLog");
    file.Records = {shortString("1234|")};
    TClusterList table;
    ASSERT_EQ(loadError(table, file.Bytes()), "");
    const TClusterItem& item = table.FieldDefs()[0];
    EXPECT_EQ(table.DataSetID, "MonthlyBreakLog");
    EXPECT_EQ(item.Caption, "Break kind");
    EXPECT_EQ(item.FieldName, "BreakType");
    EXPECT_EQ(item.DataType(), ftInteger);
    EXPECT_TRUE(item.Required);
    EXPECT_EQ(item.Size, 2);
    EXPECT_TRUE(item.IsKey);
    EXPECT_FALSE(item.Visible);
    EXPECT_FALSE(item.ReadOnly);
    EXPECT_EQ(item.Kind, ckCalculated);
    EXPECT_EQ(item.Alignment, taCenter);
    EXPECT_EQ(item.DisplayWidth(), 7);
    EXPECT_EQ(item.DisplayFormat, "#,##0");
    EXPECT_EQ(item.AsString(), "1,234");
}

// The second field's FieldIndex of 1 selects the second column, so Month reads 5 from "2024|5|".
TEST(TableFile, TakesAnItemNumberAndAnyCollectionTypeByte) {
    TableFile file;
    file.Fields = bytes({0x63, 2, 0, 1}) + name("FieldName") + shortString("Year") + name("FieldIndex") +
                  bytes({2, 0, 0, 3, 1, 0, 1}) + name("FieldName") + shortString("Month") +
                  name("FieldIndex") + bytes({2, 1, 0, 0});
    file.Records = {shortString("2024|5|")};
    TClusterList table;
    ASSERT_EQ(loadError(table, file.Bytes()), "");
    ASSERT_EQ(table.FieldCount(), 2);
    EXPECT_EQ(table.FieldByName("Month")->AsInteger(), 5);
}

TEST(TableFile, ItemWithoutFieldIndexReadsTheFirstColumn) {
    TableFile file;
    file.Fields = bytes({14, 1}) + name("FieldName") + shortString("Year") + name("FieldIndex") +
                  bytes({2, 0, 0, 1}) + name("FieldName") + shortString("Month") + bytes({0, 0});
    file.Records = {shortString("2024|5|")};
    TClusterList table;
    ASSERT_EQ(loadError(table, file.Bytes()), "");
    // A missing FieldIndex leaves column 0, so Month reads the year.
    EXPECT_EQ(table.FieldByName("Month")->AsString(), "2024");
}

// An unknown property name gets "Property <name> does not exist". A value of the wrong type, or an
// identifier outside the property's enumeration, gets "Error reading TClusterItem.<name>: Invalid
// property value".
TEST(TableFile, NamesTheFaultyProperty) {
    const struct {
        std::string properties;
        const char* error;
    } cases[] = {
        {name("Colour") + shortString("red"), "Property Colour does not exist"},
        {name("Size") + shortString("5"), "Error reading TClusterItem.Size: Invalid property value"},
        {name("FieldName") + bytes({2, 5}), "Error reading TClusterItem.FieldName: Invalid property value"},
        {name("DataType") + ident("ftNothing"),
         "Error reading TClusterItem.DataType: Invalid property value"},
        {name("DataType") + shortString("ftString"),
         "Error reading TClusterItem.DataType: Invalid property value"},
        {name("Alignment") + ident("taJustify"),
         "Error reading TClusterItem.Alignment: Invalid property value"},
        {name("Kind") + ident("ckLookup"), "Error reading TClusterItem.Kind: Invalid property value"},
        {name("Required") + ident("Maybe"), "Error reading TClusterItem.Required: Invalid property value"},
        {name("Visible") + bytes({2, 1}), "Error reading TClusterItem.Visible: Invalid property value"},
    };
    for (const auto& c : cases) {
        TableFile file;
        file.Fields = oneItem(c.properties);
        TClusterList table;
        EXPECT_EQ(loadError(table, file.Bytes()), std::string("test.HLV: ") + c.error);
        // A failed load reports RecordCount as -1, not 0.
        EXPECT_EQ(table.RecordCount(), -1);
    }
}

// Each second record claims a length longer than the bytes left. The check in take() turns this
// into a read error before any string is built, and the valid first record is discarded with the
// rest.
TEST(TableFile, LengthsBeyondTheEndAreReadErrorsNotAllocations) {
    const std::string cases[] = {
        bytes({12, 0xFF, 0xFF, 0xFF, 0xFF}) + "abc",
        bytes({12, 0xFF, 0xFF, 0xFF, 0x7F}),
        bytes({18, 0xFF, 0xFF, 0xFF, 0xFF}) + "ab",
        bytes({20, 0x00, 0x00, 0x00, 0x80}),
        bytes({6, 200}) + "short",
    };
    for (const std::string& record : cases) {
        TableFile file;
        file.Records = {shortString("2024|"), record};
        TClusterList table;
        EXPECT_EQ(loadError(table, file.Bytes()), "test.HLV: Stream read error");
        EXPECT_FALSE(table.Active());
        EXPECT_EQ(table.RecordCount(), -1);
    }
}

TEST(TableFile, WideStringsBecomeUtf8) {
    TableFile file;
    // "Zürich|" and a lone surrogate, which becomes U+FFFD.
    file.Records = {bytes({18, 7, 0, 0, 0, 'Z', 0, 0xFC, 0, 'r', 0, 'i', 0, 'c', 0, 'h', 0, '|', 0}),
                    bytes({18, 2, 0, 0, 0, 0x00, 0xD8, '|', 0}),
                    bytes({18, 3, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE, '|', 0})};
    TClusterList table;
    ASSERT_EQ(loadError(table, file.Bytes()), "");
    EXPECT_EQ(table.Records()[0], "Z\xC3\xBCrich|");
    EXPECT_EQ(table.Records()[1], "\xEF\xBF\xBD|");
    EXPECT_EQ(table.Records()[2], "\xF0\x9F\x98\x80|");
}

// Zero bytes are an empty table with no error, unlike a cut header, which is a read error.
TEST(TableFile, AnEmptyFileIsAnEmptyTable) {
    TClusterList table;
    ASSERT_EQ(loadError(table, ""), "");
    EXPECT_EQ(table.FieldCount(), 0);
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_TRUE(table.Eof());
}

// A log shaped like the writer's, with break log fields, its DataSetID and varied flags, for the
// cut and damage tests below.
std::string realisticLog(int records) {
    TClusterItems fields;
    AddBreakLogFields(fields);
    std::string file = EncodeClusterListHeader(kBreakLogDataSetID, fields);
    for (int i = 0; i < records; ++i) {
        BreakEvent event;
        event.When = 45383.0 + i * 0.01;
        event.MicroPause = i % 3 != 0;
        event.Displayed = i % 2 == 0;
        AppendClusterListRecord(file, BreakLogRecord(event));
    }
    return file;
}

// A log cut anywhere either fails with a read error, naming its source, or loads
// as the records that were complete: never as the whole table, never a crash.
TEST(TableFile, ALogCutAtAnyByteNeverLoadsAsTheWholeTable) {
    const std::string whole = realisticLog(6);
    TClusterList full;
    ASSERT_TRUE(full.LoadFromBytes(whole, "whole"));
    // Every proper prefix is tried, from zero bytes up to one byte short of the whole.
    for (size_t size = 0; size < whole.size(); ++size) {
        TClusterList table;
        if (table.LoadFromBytes(std::string_view(whole).substr(0, size), "cut.HLV")) {
            // A prefix that loads must hold fewer records, each equal to the full table's record
            // at the same position.
            ASSERT_LT(table.RecordCount(), full.RecordCount()) << size;
            for (int r = 0; r < table.RecordCount(); ++r)
                EXPECT_EQ(table.Records()[r], full.Records()[r]);
        } else {
            EXPECT_FALSE(table.Active()) << size;
            EXPECT_EQ(table.RecordCount(), -1) << size;
            // rfind from position 0 checks that the message starts with the source name.
            EXPECT_EQ(table.LastError().Message.rfind("cut.HLV: ", 0), 0u) << size;
            EXPECT_NE(table.LastError().Message.find("Stream read error"), std::string::npos)
                << size << ": " << table.LastError().Message;
        }
    }
}

// Every byte of a valid log replaced by a few values: whatever the loader makes of
// it, it must neither crash nor read out of bounds (the sanitizers watch this test).
TEST(TableFile, ADamagedByteNeverCrashesTheLoader) {
    // Each byte is overwritten in turn with seven values, giving seven loads per byte.
    const std::string whole = realisticLog(4);
    for (size_t at = 0; at < whole.size(); ++at) {
        for (int value : {0x00, 0x01, 0x07, 0x0C, 0x12, 0x7F, 0xFF}) {
            std::string damaged = whole;
            damaged[at] = static_cast<char>(value);
            TClusterList table;
            if (!table.LoadFromBytes(damaged, "damaged")) {
                EXPECT_FALSE(table.Active());
                continue;
            }
            // A damaged file that still loads is read field by field over every record.
            for (; !table.Eof(); table.Next()) {
                for (int i = 0; i < table.FieldCount(); ++i)
                    (void)table.FieldDefs()[i].AsString();
            }
        }
    }
}

// The filter runs once per record while the table is not open for edits. SetAsString then fails
// with "Dataset not Open" and leaves the value alone, so remove sees the record's own year and
// only 2024 is dropped.
TEST(TableFile, FilterSeesEachRecordWhileTheTableIsClosed) {
    TableFile file;
    file.Records = {shortString("2023|"), shortString("2024|"), shortString("2025|")};
    TClusterList table;
    std::vector<int64_t> seen;
    std::string assignmentError;
    table.OnLoadFilterEvent = [&](TClusterList& sender, bool& remove) {
        seen.push_back(sender.FieldByName("Year")->AsInteger());
        if (!sender.FieldByName("Year")->SetAsString("1999")) assignmentError = sender.LastError().Message;
        remove = sender.FieldByName("Year")->AsInteger() == 2024;
    };
    ASSERT_EQ(loadError(table, file.Bytes()), "");
    EXPECT_EQ(seen, (std::vector<int64_t>{2023, 2024, 2025}));
    EXPECT_EQ(assignmentError, "Dataset not Open");
    EXPECT_EQ(table.Records(), (std::vector<std::string>{"2023|", "2025|"}));

    // A filter that removes every record still leaves the field definitions, and RecordCount is 0,
    // not -1.
    table.OnLoadFilterEvent = [](TClusterList&, bool& remove) { remove = true; };
    ASSERT_EQ(loadError(table, file.Bytes()), "");
    EXPECT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(table.RecordCount(), 0);
}

// Fields, DataSetID and records from before the load are all replaced, not merged.
TEST(TableFile, LoadingReplacesWhatTheTableHeld) {
    TClusterList table;
    table.FieldDefs().AddFieldDef("Old", ftString, 0, false, false);
    table.DataSetID = "old";
    table.Open();
    table.Append();
    table.Post();
    ASSERT_EQ(loadError(table, kExample), "");
    EXPECT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(table.Records(), std::vector<std::string>{"2024|"});
    EXPECT_EQ(table.DataSetID, "");
}

TEST(TableFile, LoadFromFileNamesTheFileItCannotOpenOrRead) {
    const std::string folder = GetTempFolder();
    TClusterList table;
    EXPECT_FALSE(table.LoadFromFile(folder + "missing.HLV"));
    EXPECT_EQ(table.LastError().Message,
              "Cannot open file \"" + folder + "missing.HLV\". No such file or directory");
    EXPECT_EQ(table.RecordCount(), -1);

    const std::string path = folder + "cut.HLV";
    std::ofstream(path, std::ios::binary) << kExample.substr(0, kExample.size() - 2);
    EXPECT_FALSE(table.LoadFromFile(path));
    // Two bytes short of the example fails with the path as prefix and a read error.
    EXPECT_EQ(table.LastError().Message, path + ": Stream read error");

    std::ofstream(path, std::ios::binary) << kExample;
    ASSERT_TRUE(table.LoadFromFile(path)) << table.LastError().Message;
    EXPECT_EQ(table.RecordCount(), 1);

    // A file far larger than any log of ours is refused before it is read.
    const std::string huge = folder + "huge.HLV";
    std::ofstream(huge, std::ios::binary) << kExample;
    // The 1 GiB size gives exactly 1024 MB, since the rounding up adds less than one mebibyte.
    std::filesystem::resize_file(huge, 1024 * 1024 * 1024);  // sparse: costs no disk
    EXPECT_FALSE(table.LoadFromFile(huge));
    EXPECT_EQ(table.LastError().Message, huge + ": it holds 1024 MB, more than a table file may (64 MB)");
    // A refused oversized file leaves the table inactive, like any other failed load.
    EXPECT_EQ(table.RecordCount(), -1);
}

}  // namespace
}  // namespace tw
