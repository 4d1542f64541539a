/*
 * Exercises the hive store functions against real files: the fixture writes a small machine hive
 * into the temp folder and points LocalMachine at it, while CurrentUser uses its file under the
 * user config folder. SetUp must run before any store call so the override and the debug sink are
 * in place, and TearDown clears both so later tests see the defaults. Every line the store reports
 * goes into debugLines_, which lets tests count the reasons it gives. One test starts two
 * HIVE_WRITER processes, released together by a go file, to check that concurrent writes keep
 * every value.
 */
#include "platform/hive_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/debug_sink.h"
#include "platform/hive_document.h"
#include "platform/process.h"
#include "platform/special_folders.h"
#include "testsupport/scoped_umask.h"

namespace tw::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

// The key every test and the writer program use; levels are separated by backslashes, as in every
// HiveKeyRef path here.
constexpr std::string_view kSuiteKey = "SOFTWARE\\Halvern Systems\\HLVN";

// Binary mode so the bytes compare exactly with what was written; a file that does not open gives
// an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeBytes(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the next line reads them.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Replaces a file the way another program would: a new file renamed over it.
void replaceFile(const std::string& path, const std::string& text) {
    // The rename gives the path a new inode, unlike writeBytes, which truncates the same file in
    // place.
    writeBytes(path + ".new", text);
    fs::rename(path + ".new", path);
}

// Defaults to the suite key with ReadWrite, the access most tests need.
HiveKeyRef userKey(std::string_view path = kSuiteKey, HiveAccess access = HiveAccess::ReadWrite) {
    return {HiveRoot::CurrentUser, path, access};
}

HiveKeyRef machineKey(HiveAccess access) {
    return {HiveRoot::LocalMachine, kSuiteKey, access};
}

class HiveStoreTest : public ::testing::Test {
  protected:
    // The machine hive holds a header, the suite key's section, a dword PE of 1 and a string
    // Server, which TheMachineHiveIsOnlyEverRead reads back.
    void SetUp() override {
        machineHive_ = tempFolder() + "/machine.reg";
        writeBytes(machineHive_, std::string(HiveDocument::kHeader) + "\n[" + std::string(kSuiteKey) +
                                     "]\n\"PE\"=dword:00000001\n\"Server\"=\"central\"\n");
        overrideHiveFile(HiveRoot::LocalMachine, machineHive_);
        setDebugSink([this](std::string_view line) { debugLines_.emplace_back(line); });
    }
    void TearDown() override {
        // Clears the sink first because its lambda captures this fixture, which is gone after
        // TearDown.
        setDebugSink({});
        overrideHiveFile(HiveRoot::LocalMachine, {});
    }
    std::string userHive() const { return hiveFilePath(HiveRoot::CurrentUser); }

    std::string machineHive_;
    std::vector<std::string> debugLines_;
};

TEST_F(HiveStoreTest, TheUserHiveLivesInTheConfigFolder) {
    // ClassesRoot has no hive file, so its path is empty; with the override cleared, LocalMachine
    // falls back to machine.reg in the program folder.
    EXPECT_EQ(userHive(), userConfigHome() + "/HLVN/user.reg");
    EXPECT_EQ(hiveFilePath(HiveRoot::ClassesRoot), "");
    overrideHiveFile(HiveRoot::LocalMachine, {});
    EXPECT_EQ(hiveFilePath(HiveRoot::LocalMachine), programFolder() + "/machine.reg");
}

// The hive is the suite's own, not a file the person saves: no umask opens it up.
TEST_F(HiveStoreTest, AWrittenValueIsReadBackAndStoredPrivatelyWhateverTheUmask) {
    // Before any write the user hive holds nothing, so the lookup is empty.
    EXPECT_FALSE(readHiveValue(userKey(), "Server").has_value());
    {
        // With umask 0 a plainly created file would be 0666 and a folder 0777, so the modes
        // checked below must be set by the store itself.
        const testing::ScopedUmask openUmask(0);
        ASSERT_TRUE(writeHiveValue(userKey(), "Server", HiveValue::makeString("host")));
    }
    // Both the key path and the value name differ in case from the write, yet the value is found:
    // lookups ignore case.
    EXPECT_EQ(readHiveValue(userKey("software\\halvern systems\\hlvn"), "SERVER"),
              HiveValue::makeString("host"));

    struct stat info {};
    ASSERT_EQ(stat(userHive().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    ASSERT_EQ(stat((userConfigHome() + "/HLVN").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700);
    // What is on disk is the hive, not just the copy in memory.
    const auto onDisk = HiveDocument::parse(readBytes(userHive()));
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(*onDisk->findValue(kSuiteKey, "Server"), HiveValue::makeString("host"));
}

TEST_F(HiveStoreTest, TheMachineHiveIsOnlyEverRead) {
    const std::string before = readBytes(machineHive_);
    // Read access is the one way into the machine hive.
    EXPECT_EQ(readHiveValue(machineKey(HiveAccess::Read), "PE"), HiveValue::makeDWord(1));
    // Opening for writing fails, for a read as well, whoever runs the program.
    EXPECT_FALSE(readHiveValue(machineKey(HiveAccess::ReadWrite), "PE").has_value());
    EXPECT_FALSE(writeHiveValue(machineKey(HiveAccess::ReadWrite), "PE", HiveValue::makeDWord(0)));
    EXPECT_FALSE(writeHiveValue(machineKey(HiveAccess::Write), "New", HiveValue::makeDWord(0)));
    EXPECT_FALSE(deleteHiveValue(machineKey(HiveAccess::Write), "PE"));
    // Removing a parent of the suite key is refused as well.
    EXPECT_FALSE(
        deleteHiveKey({HiveRoot::LocalMachine, "SOFTWARE", HiveAccess::ReadWrite}, "Halvern Systems"));
    EXPECT_EQ(readBytes(machineHive_), before);
    // No lock file appears next to the machine hive, so none of the refused changes reached the
    // point of locking.
    EXPECT_FALSE(fs::exists(machineHive_ + ".lock"));
}

TEST_F(HiveStoreTest, RootsWithoutAHiveNeverOpen) {
    // None of these roots has a hive file, so writes, reads and even listing the root itself with
    // an empty path all fail.
    for (HiveRoot root : {HiveRoot::ClassesRoot, HiveRoot::CurrentConfig, HiveRoot::DynData,
                          HiveRoot::PerformanceData, HiveRoot::Users}) {
        const HiveKeyRef key{root, "A", HiveAccess::ReadWrite};
        EXPECT_FALSE(writeHiveValue(key, "x", HiveValue::makeDWord(1)));
        EXPECT_FALSE(readHiveValue(key, "x").has_value());
        EXPECT_FALSE(hiveSubkeyNames({root, "", HiveAccess::Read}).has_value());
    }
}

TEST_F(HiveStoreTest, AccessLimitsWhatAnOpenKeyMayDo) {
    // Read access refuses the write; Write access takes it but then refuses both the read and the
    // value listing, and only Read sees the stored 1.
    EXPECT_FALSE(writeHiveValue(userKey(kSuiteKey, HiveAccess::Read), "x", HiveValue::makeDWord(1)));
    ASSERT_TRUE(writeHiveValue(userKey(kSuiteKey, HiveAccess::Write), "x", HiveValue::makeDWord(1)));
    EXPECT_FALSE(readHiveValue(userKey(kSuiteKey, HiveAccess::Write), "x").has_value());
    EXPECT_FALSE(hiveValueNames(userKey(kSuiteKey, HiveAccess::Write)).has_value());
    EXPECT_EQ(readHiveValue(userKey(kSuiteKey, HiveAccess::Read), "x"), HiveValue::makeDWord(1));
}

TEST_F(HiveStoreTest, ListsAndDeletesKeysAndValues) {
    // Writing to A\B\C creates A and B on the way, so A lists B and D as its subkeys.
    ASSERT_TRUE(writeHiveValue(userKey("A\\B\\C"), "x", HiveValue::makeDWord(1)));
    ASSERT_TRUE(writeHiveValue(userKey("A\\D"), "y", HiveValue::makeDWord(2)));
    ASSERT_TRUE(writeHiveValue(userKey("A\\D"), "z", HiveValue::makeDWord(3)));
    EXPECT_EQ(hiveSubkeyNames(userKey("A")), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(hiveValueNames(userKey("A\\D")), (std::vector<std::string>{"y", "z"}));
    EXPECT_FALSE(hiveSubkeyNames(userKey("Missing")).has_value());

    // The delete matches Y to y regardless of case; the repeat fails because the value is gone, as
    // does any delete under a missing key.
    EXPECT_TRUE(deleteHiveValue(userKey("A\\D"), "Y"));
    EXPECT_FALSE(deleteHiveValue(userKey("A\\D"), "y"));
    EXPECT_FALSE(deleteHiveValue(userKey("Missing"), "y"));
    // Deleting b removes B with its subkey C; repeating it, an empty name or a missing parent key
    // all fail.
    EXPECT_TRUE(deleteHiveKey(userKey("A"), "b"));
    EXPECT_FALSE(deleteHiveKey(userKey("A"), "B"));
    EXPECT_FALSE(deleteHiveKey(userKey("A"), ""));
    EXPECT_FALSE(deleteHiveKey(userKey("Missing"), "B"));
    EXPECT_EQ(hiveSubkeyNames(userKey("A")), std::vector<std::string>{"D"});
}

TEST_F(HiveStoreTest, SeesAFileAnotherProgramReplaced) {
    ASSERT_TRUE(writeHiveValue(userKey(), "Server", HiveValue::makeString("one")));
    ASSERT_EQ(readHiveValue(userKey(), "Server"), HiveValue::makeString("one"));
    HiveDocument other;
    other.setValue(kSuiteKey, "Server", HiveValue::makeString("two"));
    // The other document replaces the file through a rename, as another program would.
    replaceFile(userHive(), other.format());
    EXPECT_EQ(readHiveValue(userKey(), "Server"), HiveValue::makeString("two"));
    // A write starts from the newest file, so the other program's value is kept.
    ASSERT_TRUE(writeHiveValue(userKey(), "Port", HiveValue::makeDWord(8277)));
    EXPECT_EQ(readHiveValue(userKey(), "Server"), HiveValue::makeString("two"));
}

TEST_F(HiveStoreTest, AnUnchangedValueLeavesTheFileAlone) {
    ASSERT_TRUE(writeHiveValue(userKey(), "x", HiveValue::makeDWord(1)));
    struct stat before {};
    ASSERT_EQ(stat(userHive().c_str(), &before), 0);
    // X matches x regardless of case and the dword is unchanged, so the unchanged inode shows the
    // store did not write a new file.
    ASSERT_TRUE(writeHiveValue(userKey(), "X", HiveValue::makeDWord(1)));
    struct stat after {};
    ASSERT_EQ(stat(userHive().c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(HiveStoreTest, AHiveWithASyntaxErrorIsNeverOverwritten) {
    ASSERT_TRUE(writeHiveValue(userKey(), "Server", HiveValue::makeString("host")));
    // Appends a value whose dword text has no hexadecimal digits, so the file no longer parses.
    const std::string damaged = readBytes(userHive()) + "\"Broken\"=dword:xyz\n";
    writeBytes(userHive(), damaged);

    // Reads fail rather than return values from a file that does not parse.
    EXPECT_FALSE(readHiveValue(userKey(), "Server").has_value());
    EXPECT_FALSE(hiveValueNames(userKey()).has_value());
    // Four refused changes: a write to an existing key, a write to a new key, a value delete and a
    // key delete.
    EXPECT_FALSE(writeHiveValue(userKey(), "Server", HiveValue::makeString("other")));
    EXPECT_FALSE(writeHiveValue(userKey("New"), "x", HiveValue::makeDWord(1)));
    EXPECT_FALSE(deleteHiveValue(userKey(), "Server"));
    EXPECT_FALSE(deleteHiveKey(userKey("SOFTWARE"), "Halvern Systems"));
    EXPECT_FALSE(readHiveValue(userKey(), "Server").has_value());
    // The damaged bytes are still exactly as written, so none of the refused changes touched the
    // file.
    EXPECT_EQ(readBytes(userHive()), damaged);

    // The reason is told once for the reads and once per refused change.
    EXPECT_THAT(debugLines_.front(), HasSubstr(userHive()));
    EXPECT_THAT(debugLines_.front(), HasSubstr("line 9: a number must have 1 to 8 hexadecimal digits"));
    EXPECT_EQ(
        std::count_if(debugLines_.begin(), debugLines_.end(),
                      [](const std::string& line) { return line.find("not changed") != std::string::npos; }),
        4);
    EXPECT_EQ(debugLines_.size(), 5u);

    // Once the file is mended it is read again.
    replaceFile(userHive(), damaged.substr(0, damaged.rfind("\"Broken\"")));
    EXPECT_EQ(readHiveValue(userKey(), "Server"), HiveValue::makeString("host"));
}

TEST_F(HiveStoreTest, AFolderThatCannotBeMadeFailsTheWrite) {
    // A plain file where the HLVN folder must go makes creating the folder fail.
    writeBytes(userConfigHome() + "/HLVN", "a file where the folder should be");
    EXPECT_FALSE(writeHiveValue(userKey(), "x", HiveValue::makeDWord(1)));
    // The failed write stored nothing, so the read finds no value.
    EXPECT_FALSE(readHiveValue(userKey(), "x").has_value());
    ASSERT_FALSE(debugLines_.empty());
    EXPECT_THAT(debugLines_.back(), HasSubstr("not changed"));
}

TEST_F(HiveStoreTest, TwoProgramsWritingAtOnceLoseNoValue) {
    constexpr int kCount = 500;
    // Neither writer starts writing until this file exists, so both run at the same time and
    // contend for the hive.
    const std::string go = tempFolder() + "/go";
    const auto first = startProcess(HIVE_WRITER, {go, "first-", std::to_string(kCount)});
    const auto second = startProcess(HIVE_WRITER, {go, "second-", std::to_string(kCount)});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Created only after both processes started, so they are released together.
    writeBytes(go, "");
    // A writer exits 0 only if every one of its writes succeeded.
    EXPECT_EQ(first->waitForExit(240s), 0);
    EXPECT_EQ(second->waitForExit(240s), 0);

    const auto names = hiveValueNames(userKey());
    ASSERT_TRUE(names.has_value());
    // 2 × 500 = 1000 names: no write of either process was lost to the other.
    EXPECT_EQ(names->size(), 2u * kCount);
    for (const char* prefix : {"first-", "second-"}) {
        for (int n = 0; n < kCount; ++n) {
            EXPECT_EQ(readHiveValue(userKey(), prefix + std::to_string(n)),
                      HiveValue::makeDWord(static_cast<uint32_t>(n)))
                << prefix << n;
        }
    }
}

}  // namespace
}  // namespace tw::platform
