/*
 * Tests TQRClientSettings against file-backed hives: a user hive and a machine hive that each test
 * writes to a temporary file through an override. Loading makes the per-user folders, falling back
 * to the program folder, and reads the server fields from the user key once that key names a
 * server. On a first start the machine key's server values are copied into the user key. Further
 * tests cover value conversion, a damaged user hive left untouched, values shared between
 * instances, and what Reset deletes and rebuilds.
 */
#include "lib/client_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/files.h"
#include "platform/hive_document.h"
#include "platform/hive_store.h"
#include "platform/special_folders.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using platform::HiveDocument;
using platform::HiveValue;

// The key path used in both the user hive and the machine hive.
constexpr std::string_view kKey = "SOFTWARE\\Halvern Systems\\HLVN";

platform::HiveKeyRef userKey() {
    return {platform::HiveRoot::CurrentUser, kKey, platform::HiveAccess::ReadWrite};
}

std::optional<HiveValue> userValue(std::string_view name) {
    return platform::readHiveValue(userKey(), name);
}

void setUserValue(std::string_view name, const HiveValue& value) {
    ASSERT_TRUE(platform::writeHiveValue(userKey(), name, value));
}

// A missing or unreadable key gives an empty list instead of a failure.
std::vector<std::string> userValueNames() {
    return platform::hiveValueNames(userKey()).value_or(std::vector<std::string>{});
}

// The server-side fields of a store, to compare in one go.
struct ServerFields {
    std::string server;
    int32_t filePort, httpPort, udpMin, udpMax;
    bool useCompress, useHttp, fileCrypt, adminCrypt;
    // Defaulted equality lets EXPECT_EQ compare all nine fields in one go.
    bool operator==(const ServerFields&) const = default;
};

ServerFields serverFields(const TCustomQRSettings& s) {
    return {s.Server,      s.FilePort, s.HttpPort,  s.UdpMin,    s.UdpMax,
            s.UseCompress, s.UseHttp,  s.FileCrypt, s.AdminCrypt};
}

// Lets googletest print a mismatch readably; the four flags print as 0 or 1 digits run together.
void PrintTo(const ServerFields& f, std::ostream* out) {
    *out << f.server << " " << f.filePort << " " << f.httpPort << " " << f.udpMin << " " << f.udpMax << " "
         << f.useCompress << f.useHttp << f.fileCrypt << f.adminCrypt;
}

// The fields a load ends with when no key names a server.
const ServerFields kDefaultServerFields{"<AUTODETECT>", 8277, 8888, 8890, 8895, true, false, false, false};

// Each test starts with an empty user hive and the machine hive it writes.
class ClientSettingsTest : public ::testing::Test {
  protected:
    // The machine hive file exists only once setMachineValue writes it, so a test that sets
    // nothing runs with no machine hive at all.
    void SetUp() override {
        machineHive_ = platform::tempFolder() + "/machine.reg";
        platform::overrideHiveFile(platform::HiveRoot::LocalMachine, machineHive_);
    }
    // Clearing the override keeps it from reaching tests outside this fixture.
    void TearDown() override { platform::overrideHiveFile(platform::HiveRoot::LocalMachine, {}); }

    // The whole document is rewritten after each value, so the file always holds every value set
    // so far.
    void setMachineValue(std::string_view name, const HiveValue& value) {
        machine_.setValue(kKey, name, value);
        std::ofstream(machineHive_, std::ios::trunc) << machine_.format();
    }
    static std::string suiteFolder() { return platform::userDataHome() + "/HLVN/"; }

    std::string machineHive_;
    HiveDocument machine_;
};

// Construction only names the key and the root; paths stay empty and no folder is made before
// Load.
TEST_F(ClientSettingsTest, CreateOnlyNamesTheKey) {
    const TQRClientSettings settings;
    EXPECT_EQ(settings.RegistryKey, kKey);
    EXPECT_EQ(settings.RootKey, hkCurrentUser);
    EXPECT_EQ(settings.DataPath, "");
    EXPECT_FALSE(fs::exists(suiteFolder()));
}

TEST_F(ClientSettingsTest, MakesThePerUserFolders) {
    TQRClientSettings settings;
    settings.Load(false);
    EXPECT_EQ(settings.DataPath, suiteFolder() + "data/");
    EXPECT_EQ(settings.TempPath, suiteFolder() + "temp/");
    EXPECT_EQ(settings.CheckPointPath, suiteFolder() + "CheckPoint/");
    for (const std::string& folder : {settings.DataPath, settings.TempPath, settings.CheckPointPath}) {
        EXPECT_TRUE(DirExists(folder)) << folder;
    }
}

// A file named HLVN blocks the folders, so all three paths become the program folder, still ending
// in '/'.
TEST_F(ClientSettingsTest, AFolderThatCannotBeMadeFallsBackToTheProgramFolder) {
    fs::create_directories(platform::userDataHome());
    std::ofstream(platform::userDataHome() + "/HLVN") << "a file in the way";
    TQRClientSettings settings;
    settings.Load(false);
    EXPECT_EQ(settings.DataPath, GetAppPath());
    EXPECT_EQ(settings.DataPath.back(), '/');
    EXPECT_EQ(settings.TempPath, GetAppPath());
    EXPECT_EQ(settings.CheckPointPath, GetAppPath());
}

// The user key gets six values, ADMINCRYPT and UseHTTP among them though the machine set neither.
// HTTPPORT, UDPMIN and UDPMAX reach only this run's fields.
TEST_F(ClientSettingsTest, AFirstStartCopiesTheMachineServerIntoTheUserKey) {
    setMachineValue("Server", HiveValue::makeString("central"));
    setMachineValue("FILEPORT", HiveValue::makeDWord(1234));
    setMachineValue("HTTPPORT", HiveValue::makeDWord(9999));
    setMachineValue("UDPMIN", HiveValue::makeDWord(100));
    setMachineValue("UDPMAX", HiveValue::makeDWord(200));
    setMachineValue("USECOMPRESS", HiveValue::makeDWord(0));
    setMachineValue("FILECRYPT", HiveValue::makeDWord(1));
    setMachineValue("DebugLev", HiveValue::makeDWord(3));
    setMachineValue("PE", HiveValue::makeDWord(0));

    TQRClientSettings first;
    first.Load(false);
    EXPECT_EQ(serverFields(first),
              (ServerFields{"central", 1234, 9999, 100, 200, false, false, true, false}));
    EXPECT_EQ(first.DebugLevel, dlStandard);  // from the user key, which has none
    EXPECT_FALSE(first.PersonalEdition);

    // The expected order is the byte order of the names, so upper-case letters sort before
    // lower-case ones.
    EXPECT_EQ(userValueNames(), (std::vector<std::string>{"ADMINCRYPT", "FILECRYPT", "FILEPORT", "Server",
                                                          "USECOMPRESS", "UseHTTP"}));
    EXPECT_EQ(userValue("Server"), HiveValue::makeString("central"));
    EXPECT_EQ(userValue("FILEPORT"), HiveValue::makeDWord(1234));
    EXPECT_EQ(userValue("USECOMPRESS"), HiveValue::makeDWord(0));

    // From now on the user key alone is read; it holds no HTTPPORT, UDPMIN or UDPMAX.
    TQRClientSettings second;
    second.Load(false);
    // The three values that were not copied fall back to 8888, 8890 and 8895.
    EXPECT_EQ(serverFields(second),
              (ServerFields{"central", 1234, 8888, 8890, 8895, false, false, true, false}));
}

// With no server anywhere, the fields keep their defaults and the user hive file is never created.
TEST_F(ClientSettingsTest, WithoutAnyServerTheDefaultsHoldAndNothingIsWritten) {
    setMachineValue("DebugLev", HiveValue::makeDWord(1));
    setMachineValue("PE", HiveValue::makeDWord(1));
    TQRClientSettings settings;
    settings.Load(false);
    EXPECT_EQ(serverFields(settings), kDefaultServerFields);
    EXPECT_EQ(settings.DebugLevel, dlBasic);  // the machine's, as no key names a server
    EXPECT_TRUE(settings.PersonalEdition);
    EXPECT_FALSE(fs::exists(platform::hiveFilePath(platform::HiveRoot::CurrentUser)));
}

// Without a machine hive file, DebugLevel defaults to dlStandard and PersonalEdition to false.
TEST_F(ClientSettingsTest, NoMachineHiveAtAllGivesTheDefaults) {
    TQRClientSettings settings;
    settings.Load(false);
    EXPECT_EQ(serverFields(settings), kDefaultServerFields);
    EXPECT_EQ(settings.DebugLevel, dlStandard);
    EXPECT_FALSE(settings.PersonalEdition);
}

// Any Server value in the user key, even an empty one, stops the copy from the machine. The user
// key keeps only what the test wrote, DebugLev 0 gives dlUnknown, and PE still comes from the
// machine.
TEST_F(ClientSettingsTest, AnEmptyUserServerCountsAsSet) {
    setMachineValue("Server", HiveValue::makeString("central"));
    setMachineValue("PE", HiveValue::makeDWord(1));
    setUserValue("Server", HiveValue::makeString(""));
    setUserValue("DebugLev", HiveValue::makeDWord(0));
    TQRClientSettings settings;
    settings.Load(false);
    EXPECT_EQ(settings.Server, "");
    EXPECT_EQ(settings.DebugLevel, dlUnknown);
    EXPECT_TRUE(settings.PersonalEdition);
    EXPECT_EQ(userValueNames(), (std::vector<std::string>{"DebugLev", "Server"}));
}

TEST_F(ClientSettingsTest, StoredValuesConvertToTheFieldsOrGiveTheirDefaults) {
    // Worked conversions: the DWORD 42 becomes the text "42", the string "1234" a port, " 9000 " a
    // port despite its blanks, "FALSE" false, "1" true and an ADMINCRYPT of 5 true.
    setUserValue("Server", HiveValue::makeDWord(42));
    setUserValue("DebugLev", HiveValue::makeString("abc"));
    setUserValue("FILEPORT", HiveValue::makeString("1234"));
    setUserValue("HTTPPORT", HiveValue::makeString("abc"));
    setUserValue("UDPMIN", HiveValue::makeQWord(1ull << 40));
    setUserValue("UDPMAX", HiveValue::makeString(" 9000 "));
    setUserValue("USECOMPRESS", HiveValue::makeString("FALSE"));
    setUserValue("UseHTTP", HiveValue::makeString("yes"));
    setUserValue("FILECRYPT", HiveValue::makeString("1"));
    setUserValue("ADMINCRYPT", HiveValue::makeDWord(5));
    setMachineValue("PE", HiveValue::makeString("yes"));
    TQRClientSettings settings;
    settings.Load(false);
    // HTTPPORT "abc", a UDPMIN beyond 32 bits, UseHTTP "yes", DebugLev "abc" and PE
    // "yes" give their defaults; the rest convert.
    EXPECT_EQ(serverFields(settings), (ServerFields{"42", 1234, 8888, 8890, 9000, false, false, true, true}));
    EXPECT_EQ(settings.DebugLevel, dlStandard);
    EXPECT_FALSE(settings.PersonalEdition);
}

// The Server value makes the user key count, and DebugLev 7 lies outside the levels, so dlStandard
// stands.
TEST_F(ClientSettingsTest, ADebugLevelOutOfRangeGivesTheDefault) {
    setUserValue("Server", HiveValue::makeString("x"));
    setUserValue("DebugLev", HiveValue::makeDWord(7));
    TQRClientSettings settings;
    settings.Load(false);
    EXPECT_EQ(settings.DebugLevel, dlStandard);
}

// The header followed by an unclosed section makes the user hive unparsable. Loading must neither
// copy into it nor rewrite it, as the byte-for-byte comparison checks.
TEST_F(ClientSettingsTest, ADamagedUserHiveGivesDefaultsAndStaysAsItIs) {
    const std::string hive = platform::hiveFilePath(platform::HiveRoot::CurrentUser);
    fs::create_directories(fs::path(hive).parent_path());
    const std::string damaged = std::string(HiveDocument::kHeader) + "\n[SOFTWARE\n";
    std::ofstream(hive) << damaged;
    setMachineValue("Server", HiveValue::makeString("central"));
    TQRClientSettings settings;
    settings.Load(false);
    EXPECT_EQ(settings.Server, "central");  // this run still gets the machine's values
    std::ifstream in(hive);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

// Writer and reader are separate instances, so each value read comes from the stored hive. A
// missing value gives the default passed, and text, Booleans and 64-bit integers come back as
// written.
TEST_F(ClientSettingsTest, ValuesWrittenThroughOneStoreAreReadByAnother) {
    const TQRClientSettings writer;
    const TQRClientSettings reader;  // never loaded: ReadValue needs no Load
    EXPECT_EQ(reader.ReadValue("QuoteIndex", "-1"), Variant("-1"));
    ASSERT_TRUE(writer.WriteValue("QuoteIndex", "7"));
    ASSERT_TRUE(writer.WriteValue("RozeZorDone", true));
    ASSERT_TRUE(writer.WriteValue("Big", int64_t{1} << 40));
    EXPECT_EQ(reader.ReadValue("QuoteIndex", "-1"), Variant("7"));
    EXPECT_EQ(reader.ReadValue("RozeZorDone", false), Variant(true));
    EXPECT_EQ(reader.ReadValue("Big", 0), Variant(int64_t{1} << 40));
}

// Reset empties the suite folder, stray files included, clears the user key and makes the three
// folders again. A sibling key under the same parent keeps its value.
TEST_F(ClientSettingsTest, ResetDeletesTheUserKeyAndThePerUserFolders) {
    setMachineValue("Server", HiveValue::makeString("central"));
    TQRClientSettings settings;
    settings.Load(false);
    std::ofstream(settings.DataPath + "10207.xml") << "<Root/>";
    std::ofstream(settings.CheckPointPath + "upload.xml") << "<Root/>";
    ASSERT_TRUE(settings.WriteValue("QuoteIndex", "3"));
    ASSERT_TRUE(platform::writeHiveValue({platform::HiveRoot::CurrentUser, "SOFTWARE\\Halvern Systems\\Other",
                                          platform::HiveAccess::ReadWrite},
                                         "kept", HiveValue::makeDWord(1)));
    std::ofstream(suiteFolder() + "stray.txt") << "x";

    settings.Reset();
    EXPECT_FALSE(fs::exists(settings.DataPath + "10207.xml"));
    EXPECT_FALSE(fs::exists(settings.CheckPointPath + "upload.xml"));
    EXPECT_FALSE(fs::exists(suiteFolder() + "stray.txt"));
    EXPECT_TRUE(DirExists(settings.DataPath));
    EXPECT_TRUE(DirExists(settings.TempPath));
    EXPECT_TRUE(DirExists(settings.CheckPointPath));
    EXPECT_FALSE(userValue("QuoteIndex").has_value());
    // The fresh load copied the machine's server values again; other keys are untouched.
    EXPECT_EQ(userValue("Server"), HiveValue::makeString("central"));
    EXPECT_TRUE(platform::readHiveValue(
        {platform::HiveRoot::CurrentUser, "SOFTWARE\\Halvern Systems\\Other", platform::HiveAccess::Read},
        "kept"));
}

// The staged machine hive under TIDEWELL_STAGE_DIR must load as a personal edition whose server
// stays <AUTODETECT>. TearDown clears this override too.
TEST_F(ClientSettingsTest, TheStagedMachineHiveIsAStandaloneInstallation) {
    platform::overrideHiveFile(platform::HiveRoot::LocalMachine,
                               std::string(TIDEWELL_STAGE_DIR) + "/machine.reg");
    TQRClientSettings settings;
    settings.Load(false);
    EXPECT_TRUE(settings.PersonalEdition);
    EXPECT_EQ(settings.Server, "<AUTODETECT>");
}

}  // namespace
}  // namespace tw
