/*
 * Tests TVettRegEdit against a per-user hive that the platform layer reads and writes directly.
 * The helpers store and read raw HiveValues under kKey, so every check compares the component with
 * what the hive really holds. Table-driven cases trace four things: how the stored kind together
 * with the default decides what a read returns, how the kind of a written Variant decides the
 * stored kind, how key paths are tidied and cut, and how DeleteKey and the name listings move Key
 * and report results. Root choice and access rights are covered by tests that redirect or corrupt
 * the hive files.
 */
#include "lib/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/hive_document.h"
#include "platform/hive_store.h"
#include "platform/special_folders.h"

namespace tw {
namespace {

using platform::HiveValue;
using platform::HiveValueKind;

// The key path that suiteKey points the component at and that rawKey reaches directly, so both
// kinds of access meet at one hive key.
constexpr std::string_view kKey = "SOFTWARE\\Halvern Systems\\HLVN";

// Reaches the user root with read-write access without going through TVettRegEdit, so tests can
// seed values and inspect results independently of the code under test.
platform::HiveKeyRef rawKey(std::string_view path = kKey) {
    return {platform::HiveRoot::CurrentUser, path, platform::HiveAccess::ReadWrite};
}

void store(std::string_view name, const HiveValue& value) {
    // A failed ASSERT here returns only from this helper; the calling test goes on and reports its
    // later expectations.
    ASSERT_TRUE(platform::writeHiveValue(rawKey(), name, value));
}

// Gives nullopt when the value is absent, so tests can either compare with an expected HiveValue
// or check has_value().
std::optional<HiveValue> stored(std::string_view name) {
    return platform::readHiveValue(rawKey(), name);
}

// A component on the default root and access, already pointed at kKey.
TVettRegEdit suiteKey() {
    TVettRegEdit registry;
    registry.SetKey(kKey);
    return registry;
}

// Builds the 8 raw bytes of a double, the form the component is expected to store for doubles and
// date-times.
std::vector<uint8_t> bytesOfDouble(double value) {
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &value, 8);  // little-endian, as the registry keeps it
    return bytes;
}

// A default-constructed component has an empty Key, the user root and full access, and the short
// root names are fixed texts.
TEST(TVettRegEdit, StartsOnTheUserRootWithFullAccess) {
    const TVettRegEdit registry;
    EXPECT_EQ(registry.RootKey, hkCurrentUser);
    EXPECT_EQ(registry.Access, kAllAccess);
    EXPECT_EQ(registry.Key(), "");
    EXPECT_EQ(RootKeyShortNames[hkCurrentUser], "HKCU");
    EXPECT_EQ(RootKeyShortNames[hkLocalMachine], "HKLM");
    EXPECT_EQ(RootKeyShortNames[hkUsers], "HKUS");
}

TEST(TVettRegEdit, ReadsAreTypedByWhatIsStoredAndTheDefault) {
    const double date = 39512.588298611;  // 5 March 2008 14:07:09
    std::vector<uint8_t> full(255, 7);
    std::vector<uint8_t> tooLong(256, 7);
    store("dword5", HiveValue::makeDWord(5));
    store("dword0", HiveValue::makeDWord(0));
    store("dwordMax", HiveValue::makeDWord(0xFFFFFFFFu));
    store("qword", HiveValue::makeQWord(1ull << 40));
    store("text12", HiveValue::makeString("12"));
    store("expand", HiveValue::makeString("%HOME%\\x", HiveValueKind::ExpandString));
    store("date", HiveValue::makeBinary(bytesOfDouble(date)));
    store("short", HiveValue::makeBinary({1, 2, 3}));
    store("full", HiveValue::makeBinary(full));
    store("tooLong", HiveValue::makeBinary(tooLong));
    store("multi", HiveValue::makeMultiString({"a", "b"}));

    struct Case {
        std::string name;
        Variant defaultValue;
        Variant expected;
    };
    // Each row reads one stored value with one default. A DWORD comes back as a Boolean when the
    // default is one ("dword5" with false gives true), otherwise as a 32-bit integer even with a
    // text default; 0xFFFFFFFF reads as -1. An 8-byte binary is a date-time only for a VarDateTime
    // default; any other default gives its byte count, 8. A short binary with a date-time default
    // falls back to the default. Binaries of up to 255 bytes give their length, a 256-byte one
    // gives the default, as do multi-strings and missing values.
    const std::vector<Case> cases{
        {"dword5", false, true},
        {"dword5", 0, 5},
        {"dword5", "", 5},
        {"dword0", true, false},
        {"dwordMax", 0, -1},
        {"qword", 0, int64_t{1} << 40},
        {"qword", false, true},
        {"text12", 0, "12"},
        {"expand", "", "%HOME%\\x"},
        {"date", VarDateTime{}, VarDateTime{date}},
        {"date", 0, 8},
        {"date", 0.0, 8},  // a plain double is no date-time
        {"short", VarDateTime{1.5}, VarDateTime{1.5}},
        {"short", "", 3},
        {"full", 0, 255},
        {"tooLong", 9, 9},
        {"multi", "none", "none"},
        {"missing", "none", "none"},
    };
    const TVettRegEdit registry = suiteKey();
    for (const Case& c : cases) {
        // The message names the value and its default so a failing row can be found in the table.
        EXPECT_EQ(registry.ReadValue(c.name, c.defaultValue), c.expected)
            << c.name << " read with the default " << VarToStr(c.defaultValue);
    }
}

TEST(TVettRegEdit, WritesAreTypedByTheValue) {
    struct Case {
        Variant value;
        HiveValue expected;
    };
    // Booleans and 32-bit integers become DWORDs, and -1 keeps its bits as 0xFFFFFFFF. A 64-bit
    // integer becomes a QWORD. A float is stored as its shortest text, "1.1". A double and a
    // date-time both become 8 raw bytes, and an empty Variant becomes an empty string.
    const std::vector<Case> cases{
        {true, HiveValue::makeDWord(1)},
        {false, HiveValue::makeDWord(0)},
        {-1, HiveValue::makeDWord(0xFFFFFFFFu)},
        {int64_t{0x123456789}, HiveValue::makeQWord(0x123456789ull)},
        {"0", HiveValue::makeString("0")},
        {1.1f, HiveValue::makeString("1.1")},
        {2.5, HiveValue::makeBinary(bytesOfDouble(2.5))},
        {VarDateTime{39512.5}, HiveValue::makeBinary(bytesOfDouble(39512.5))},
        {Variant{}, HiveValue::makeString("")},
    };
    const TVettRegEdit registry = suiteKey();
    // Names run v0 to v8 in table order, so v3 is the 64-bit case and v7 the date-time case read
    // back below.
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "v" + std::to_string(n++);
        ASSERT_TRUE(registry.WriteValue(name, c.value)) << VarToStr(c.value);
        EXPECT_EQ(stored(name), c.expected) << VarToStr(c.value);
    }
    // A date-time and a 64-bit integer come back as they went in.
    EXPECT_EQ(registry.ReadValue("v7", VarDateTime{}), Variant(VarDateTime{39512.5}));
    // The stored QWORD decides the type, so even an int default reads back a 64-bit integer.
    EXPECT_EQ(registry.ReadValue("v3", 0), Variant(int64_t{0x123456789}));
}

TEST(TVettRegEdit, KeyPathsAreTidiedAndTrimmed) {
    TVettRegEdit registry;
    // SetKey collapses runs of backslashes but keeps one leading and one trailing backslash; the
    // tidied path still reaches the same hive key as kKey, as the read and write that follow show.
    registry.SetKey("\\SOFTWARE\\\\Halvern Systems\\\\\\HLVN\\");
    EXPECT_EQ(registry.Key(), "\\SOFTWARE\\Halvern Systems\\HLVN\\");
    store("Server", HiveValue::makeString("host"));
    EXPECT_EQ(registry.ReadValue("Server", ""), Variant("host"));
    ASSERT_TRUE(registry.WriteValue("Other", 1));
    EXPECT_EQ(stored("Other"), HiveValue::makeDWord(1));

    struct Case {
        std::string path, trimmed, last, parent;
    };
    // TrimKey drops one leading and one trailing backslash ("\\\\" keeps one). KeyLastPart is the
    // text after the last backslash, empty when the path ends in one or has none ("A" gives "").
    // KeyParentPart runs through the last backslash when a last part exists, and is otherwise the
    // whole path ("A\\" stays "A\\").
    const std::vector<Case> cases{
        {"A\\B", "A\\B", "B", "A\\"}, {"\\A\\B\\", "A\\B", "", "\\A\\B\\"},
        {"\\A", "A", "A", "\\"},      {"\\AB", "AB", "AB", "\\"},
        {"A\\", "A", "", "A\\"},      {"\\A\\", "A", "", "\\A\\"},
        {"\\\\", "\\", "", "\\\\"},   {"A", "A", "", ""},
        {"\\", "", "", "\\"},         {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TVettRegEdit::TrimKey(c.path), c.trimmed) << c.path;
        EXPECT_EQ(TVettRegEdit::KeyLastPart(c.path), c.last) << c.path;
        EXPECT_EQ(TVettRegEdit::KeyParentPart(c.path), c.parent) << c.path;
    }
}

// With an empty Key, reads give the default, the other calls return false, and no hive file is
// created.
TEST(TVettRegEdit, AnEmptyKeyReadsDefaultsAndWritesNothing) {
    const TVettRegEdit registry;
    EXPECT_EQ(registry.ReadValue("x", 7), Variant(7));
    EXPECT_FALSE(registry.WriteValue("x", 1));
    EXPECT_FALSE(registry.ValueExists("x"));
    EXPECT_FALSE(registry.DeleteValue("x"));
    EXPECT_FALSE(std::ifstream(platform::hiveFilePath(platform::HiveRoot::CurrentUser)).good());
}

// The second lookup uses a different case and still finds the value; deleting a second time
// returns false because nothing is left.
TEST(TVettRegEdit, ValueExistsAndDeleteValue) {
    const TVettRegEdit registry = suiteKey();
    EXPECT_FALSE(registry.ValueExists("DiagTest"));
    ASSERT_TRUE(registry.WriteValue("DiagTest", "DiagTest"));
    EXPECT_TRUE(registry.ValueExists("diagtest"));
    EXPECT_TRUE(registry.DeleteValue("DiagTest"));
    EXPECT_FALSE(registry.ValueExists("DiagTest"));
    EXPECT_FALSE(registry.DeleteValue("DiagTest"));
}

// The key is deleted together with its subkey Deeper, and Key moves to the parent part, which
// keeps its trailing backslash.
TEST(TVettRegEdit, DeleteKeyWithoutASubkeyDeletesTheKeyAndPointsAtItsParent) {
    store("x", HiveValue::makeDWord(1));
    ASSERT_TRUE(platform::writeHiveValue(rawKey("SOFTWARE\\Halvern Systems\\HLVN\\Deeper"), "y",
                                         HiveValue::makeDWord(2)));
    TVettRegEdit registry;
    registry.SetKey("SOFTWARE\\Halvern Systems\\HLVN");
    EXPECT_TRUE(registry.DeleteKey(""));
    EXPECT_EQ(registry.Key(), "SOFTWARE\\Halvern Systems\\");
    // The pre-filled "stale" entry shows that GetKeyNames replaces the vector's contents rather
    // than appending; the parent has no subkeys left.
    std::vector<std::string> names{"stale"};
    registry.GetKeyNames("", names);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(stored("x").has_value());
}

// DeleteKey("") deletes the key Key names and points at its parent. A key of one
// level, however its backslashes are written, has the root as its parent: nothing
// is deleted and Key becomes empty.
TEST(TVettRegEdit, DeleteKeyWithoutASubkeyByTheFormOfKey) {
    // Every case recreates these four keys, because an earlier case may have deleted some of them.
    const std::vector<std::string> hiveKeys{"A", "A\\B", "A\\B\\C", "T"};
    struct Case {
        std::string key;
        bool deleted;
        std::string keyAfter;
        std::string gone;  // the hive key deleted with everything below it
    };
    // The key is tidied before deleting: "\\A\\B\\C\\" deletes A\\B\\C and leaves Key as "A\\B\\".
    // Any single-level form, such as "\\T\\", deletes nothing and empties Key.
    const std::vector<Case> cases{
        {"A\\B", true, "A\\", "A\\B"}, {"\\A\\B\\C\\", true, "A\\B\\", "A\\B\\C"},
        {"A", false, "", ""},          {"\\A", false, "", ""},
        {"A\\", false, "", ""},        {"\\T\\", false, "", ""},
        {"\\", false, "", ""},         {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (const std::string& key : hiveKeys)
            ASSERT_TRUE(platform::writeHiveValue(rawKey(key), "x", HiveValue::makeDWord(1)));
        TVettRegEdit registry;
        registry.SetKey(c.key);
        EXPECT_EQ(registry.DeleteKey(""), c.deleted);
        EXPECT_EQ(registry.Key(), c.keyAfter);
        for (const std::string& key : hiveKeys) {
            // A deleted key takes its whole subtree, so a gone value of "A\\B" also removes
            // "A\\B\\C" but leaves "A".
            const bool gone = !c.gone.empty() && (key == c.gone || key.starts_with(c.gone + "\\"));
            EXPECT_EQ(platform::readHiveValue(rawKey(key), "x").has_value(), !gone) << key;
        }
    }
}

// Deleting a named subkey removes it with C beneath it and leaves Key unchanged; a second delete,
// or a delete under a missing key, returns false.
TEST(TVettRegEdit, DeleteKeyOfANamedSubkey) {
    ASSERT_TRUE(platform::writeHiveValue(rawKey("A\\B\\C"), "x", HiveValue::makeDWord(1)));
    TVettRegEdit registry;
    registry.SetKey("A");
    EXPECT_TRUE(registry.DeleteKey("B"));
    EXPECT_FALSE(registry.DeleteKey("B"));
    EXPECT_EQ(registry.Key(), "A");
    registry.SetKey("Missing");
    EXPECT_FALSE(registry.DeleteKey("B"));
}

TEST(TVettRegEdit, ListsTheNamesOfAKeyOrOfASubkey) {
    ASSERT_TRUE(platform::writeHiveValue(rawKey("A\\B"), "one", HiveValue::makeDWord(1)));
    ASSERT_TRUE(platform::writeHiveValue(rawKey("A\\B"), "two", HiveValue::makeDWord(2)));
    ASSERT_TRUE(platform::writeHiveValue(rawKey("A\\C"), "three", HiveValue::makeDWord(3)));
    TVettRegEdit registry;
    registry.SetKey("\\A\\");
    std::vector<std::string> names;
    // Subkey names come back in order, B before C.
    registry.GetKeyNames("", names);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C"}));
    // The subkey argument is tidied like Key, so "\\B\\" reaches A\\B.
    registry.GetValueNames("\\B\\", names);
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two"}));
    // names still holds "one" and "two" at this point, so the empty result shows that a missing
    // subkey clears the list.
    registry.GetValueNames("Missing", names);
    EXPECT_TRUE(names.empty());
    // An empty Key lists the root.
    registry.SetKey("");
    registry.GetKeyNames("", names);
    EXPECT_EQ(names, std::vector<std::string>{"A"});
}

// Writes a hive text file with a single DWORD and makes the LocalMachine root read from it. On
// that root, full access cannot open the key, read access can, execute access is enough for
// ValueExists, and write access still fails to write.
TEST(TVettRegEdit, TheMachineHiveOpensForReadingOnly) {
    const std::string machine = platform::tempFolder() + "/machine.reg";
    std::ofstream(machine) << platform::HiveDocument::kHeader << "\n[" << kKey
                           << "]\n\"PE\"=dword:00000001\n";
    platform::overrideHiveFile(platform::HiveRoot::LocalMachine, machine);

    TVettRegEdit registry = suiteKey();
    registry.RootKey = hkLocalMachine;
    EXPECT_EQ(registry.ReadValue("PE", false), Variant(false));  // all access does not open it
    EXPECT_FALSE(registry.WriteValue("PE", false));
    registry.Access = kRead;
    EXPECT_EQ(registry.ReadValue("PE", false), Variant(true));
    registry.Access = kExecute;
    EXPECT_TRUE(registry.ValueExists("PE"));
    registry.Access = kWrite;
    EXPECT_FALSE(registry.WriteValue("PE", false));
    // An empty path removes the override.
    platform::overrideHiveFile(platform::HiveRoot::LocalMachine, {});
}

TEST(TVettRegEdit, AFailedWriteIsReportedByTheResult) {
    const std::string hive = platform::hiveFilePath(platform::HiveRoot::CurrentUser);
    store("x", HiveValue::makeDWord(1));
    // A garbage line appended after a valid value makes the whole hive unreadable, so the write
    // fails and the read falls back to its default of 5 instead of the stored 1.
    std::ofstream(hive, std::ios::app) << "garbage\n";
    const TVettRegEdit registry = suiteKey();
    EXPECT_FALSE(registry.WriteValue("x", 2));
    EXPECT_EQ(registry.ReadValue("x", 5), Variant(5));
    TVettRegEdit otherRoot = suiteKey();
    // Writing under the classes root also fails.
    otherRoot.RootKey = hkClassesRoot;
    EXPECT_FALSE(otherRoot.WriteValue("x", 2));
}

}  // namespace
}  // namespace tw
