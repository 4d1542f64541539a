/*
 * Exercises TOrvDiagnosticReporter against folders made under the temporary folder: each test
 * makes a reporter through Create with a chosen hardware audit function, calls one or more of its
 * steps, and reads back two line lists. Results holds an empty line, six Name=Value lines, then
 * one StepName=Outcome line per recorded step. Sections holds titled blocks framed by hyphen
 * lines, and file texts headed by [[path]]. The helpers resultNames, result, sectionTitles and
 * sectionLines parse exactly that layout, so a change to it breaks them before the expectations
 * do. SetUp and TearDown set and clear the unit path and the hive overrides that a test may
 * change.
 */
#include "reporter/sysnote/core/diagnostic_reporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "lib/client_settings.h"
#include "lib/date_text.h"
#include "lib/file_text.h"
#include "lib/files.h"
#include "lib/registry.h"
#include "lib/strings.h"
#include "lib/system.h"
#include "platform/hive_document.h"
#include "platform/hive_store.h"
#include "reporter/hardware/tests/fixture_sources.h"
#include "reporter/sysnote/core/report_text.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using Lines = std::vector<std::string>;

// A section title counts only when the lines directly above and below it equal this exact run of
// 71 hyphens; with one hyphen more or less, sectionTitles skips the section.
const std::string kHyphens(71, '-');

void writeFile(const std::string& path, const std::string& text) {
    // Makes the parent folders first, so nested paths such as sub/a.log or
    // suite/Server/Logs/server.log are written in one call.
    fs::create_directories(fs::path(path).parent_path());
    // Binary mode writes the text byte for byte, so the CRLF and the missing final break of
    // sub/a.log reach the reporter as given.
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const std::string& path) {
    return ReadFileText(path).value_or("");
}

// A stand-in audit that writes a small document, and one that fails.
HardwareAuditResult smallAudit(const std::string& file) {
    // These four lines are what AClientRun expects, one for one, as the lines of the System
    // Information section.
    writeFile(file, "<?xml version=\"1.0\"?>\n<hardware>\n  <cpu/>\n</hardware>\n");
    return {true, {}};
}
HardwareAuditResult failingAudit(const std::string&) {
    // Reports failure and writes no file, which leaves ReportHardware without a section.
    return {false, {"Save"}};
}

// The names of the results after the six values, in order.
Lines resultNames(const TOrvDiagnosticReporter& reporter) {
    Lines names;
    const Lines& results = reporter.Results();
    // Index 0 is the empty line and indexes 1 to 6 are the values, so step results begin at 7; a
    // line without = gives its whole text, as find returns npos.
    for (size_t i = 7; i < results.size(); ++i)
        names.push_back(results[i].substr(0, results[i].find('=')));
    return names;
}

std::string result(const TOrvDiagnosticReporter& reporter, const std::string& name) {
    // A starts-with test on Name followed by =, so a longer name that begins with Name does not
    // match; the first such line wins, and (none) marks a step that recorded nothing, as distinct
    // from one that failed.
    for (const std::string& line : reporter.Results())
        if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
    return "(none)";
}

// The titles of the sections, in order.
Lines sectionTitles(const TOrvDiagnosticReporter& reporter) {
    Lines titles;
    const Lines& lines = reporter.Sections();
    // The test i + 2 < size keeps lines[i + 2] in range; on a match, the two increments move i
    // onto the closing hyphen line and the loop's own step moves past it, so that line is never
    // read as the opening of another frame.
    for (size_t i = 0; i + 2 < lines.size(); ++i)
        if (lines[i] == kHyphens && lines[i + 2] == kHyphens) titles.push_back(lines[++i]), ++i;
    return titles;
}

// The lines of the section titled Title, up to the next section or file text.
Lines sectionLines(const TOrvDiagnosticReporter& reporter, const std::string& title) {
    const Lines& lines = reporter.Sections();
    // The first line equal to Title marks the start; start + 2 skips the title and its closing
    // hyphen line.
    const auto start = std::find(lines.begin(), lines.end(), title);
    Lines found;
    if (start == lines.end()) return found;
    for (auto line = start + 2; line != lines.end(); ++line) {
        // A section ends only at an empty line followed by a hyphen frame or a [[ file heading;
        // other empty lines, such as those after each registry key, stay in the section.
        if (line->empty() && line + 1 != lines.end() && (line[1] == kHyphens || line[1].rfind("[[", 0) == 0))
            break;
        found.push_back(*line);
    }
    return found;
}

void runClientBuild(TOrvDiagnosticReporter& reporter) {
    // Each call appends its results in this order, and ReportServerFiles runs only on a server;
    // the result-name lists the first two tests expect follow from this call order.
    reporter.ReportHardware();
    if (reporter.IsServer()) reporter.ReportServerFiles();
    reporter.PingServer();
    reporter.ReportDataFiles();
    reporter.ReportProcesses();
    reporter.RegistryTests();
    reporter.ReportFiles();
}

class DiagnosticReporterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = GetTempFolder() + "fixture/";
        fs::create_directories(root_ + "units");
        // Overwrites any existing value; AServerAdds writes its qDataServer.service into this
        // folder, which is how IsServer becomes true in that test.
        setenv("SYSTEMD_UNIT_PATH", (root_ + "units").c_str(), 1);
        programFolder_ = root_ + "suite/Program/";
        writeFile(programFolder_ + "Deskwise", "program");
        writeFile(programFolder_ + "Addins/Pausebell.dll", "reminder");
        TQRClientSettings settings;
        // The tests write their data files into this DataPath, which is the folder the reporter's
        // data steps read, as the [[path]] headings show.
        settings.Load(false);
        dataPath_ = settings.DataPath;
    }
    void TearDown() override {
        unsetenv("SYSTEMD_UNIT_PATH");
        // An empty path drops the override, so a broken hive set by one test does not reach the
        // next.
        platform::overrideHiveFile(platform::HiveRoot::CurrentUser, {});
        platform::overrideHiveFile(platform::HiveRoot::LocalMachine, {});
    }

    std::unique_ptr<TOrvDiagnosticReporter> make(HardwareAuditFunction audit = smallAudit) {
        std::string error;
        // When Create returns null, the expectation prints its error text; the caller still
        // receives the null pointer.
        auto reporter = TOrvDiagnosticReporter::Create({programFolder_, programFolder_, audit}, &error);
        EXPECT_TRUE(reporter) << error;
        return reporter;
    }

    std::string root_;
    std::string programFolder_;
    std::string dataPath_;
};

TEST_F(DiagnosticReporterTest, AClientRunGivesItsValuesResultsAndSectionsInOrder) {
    writeFile(dataPath_ + "Client.log", "started\nstopped\n");
    writeFile(dataPath_ + "settings.xml", "<settings/>\n");
    auto reporter = make();
    runClientBuild(*reporter);

    const Lines& results = reporter->Results();
    ASSERT_GE(results.size(), 7u);
    // The first seven lines are the empty line, then the six values; ServerPath is the program
    // folder's sibling, so root_/suite/Program/ gives root_/suite/Server/.
    EXPECT_THAT(Lines(results.begin(), results.begin() + 7),
                ElementsAre("", "AppPath=" + programFolder_, "IsServer=False",
                            "ServerIP=" + reporter->ServerIP(), "ServerPath=" + root_ + "suite/Server/",
                            "LocalPath=" + programFolder_, "WorkPath=" + reporter->WorkPath()));
    // With no server, PingServer follows ReportHardware, and ReportDataFiles records three names:
    // the data listing, its logs and its XML files.
    EXPECT_THAT(resultNames(*reporter),
                ElementsAre("ReportHardware", "PingServer", "ReportHLVNDataFiles", "GetHLVNClientLogs",
                            "GetHLVNClientXMLs", "ReportProcesses", "RegistryReadTest", "RegistryWriteTest",
                            "ReportFiles"));
    // PingServer is left out here; only its place in the order is checked.
    for (const char* name :
         {"ReportHardware", "ReportHLVNDataFiles", "GetHLVNClientLogs", "GetHLVNClientXMLs",
          "ReportProcesses", "RegistryReadTest", "RegistryWriteTest", "ReportFiles"})
        EXPECT_EQ(result(*reporter, name), "Successful") << name;
    EXPECT_THAT(sectionTitles(*reporter),
                ElementsAre("System Information", "HLVN DataPath Files (FileName, Version, Size, Date, MD5)",
                            "Processes (Name, Full Path, Account)", "Registry Export",
                            "Local File List (FileName, Version, Size, Date, MD5)"));
    // Sections open with an empty line before the first frame.
    EXPECT_EQ(reporter->Sections().front(), "");
    EXPECT_THAT(sectionLines(*reporter, "System Information"),
                ElementsAre("<?xml version=\"1.0\"?>", "<hardware>", "  <cpu/>", "</hardware>"));
    const Lines local = sectionLines(*reporter, "Local File List (FileName, Version, Size, Date, MD5)");
    // Only the two files written in SetUp are in the program folder, so there are exactly two
    // lines, and each path ends at the first comma.
    ASSERT_EQ(local.size(), 2u);
    // A folder's own files come before its subfolders'.
    EXPECT_EQ(local[0].substr(0, local[0].find(',')), programFolder_ + "Deskwise");
    EXPECT_EQ(local[1].substr(0, local[1].find(',')), programFolder_ + "Addins/Pausebell.dll");
    // The file texts follow the data folder's list: the log, then the XML file.
    const Lines& sections = reporter->Sections();
    const auto log = std::find(sections.begin(), sections.end(), "[[" + dataPath_ + "Client.log]]");
    ASSERT_NE(log, sections.end());
    // Each file text is an empty line, a [[full path]] heading and the file's lines; the final
    // line break of Client.log adds no line, so the empty line at log[3] is the next file's
    // separator.
    EXPECT_EQ(log[-1], "");
    EXPECT_EQ(log[1], "started");
    EXPECT_EQ(log[2], "stopped");
    EXPECT_EQ(log[3], "");
    EXPECT_EQ(log[4], "[[" + dataPath_ + "settings.xml]]");
    EXPECT_EQ(log[5], "<settings/>");
}

TEST_F(DiagnosticReporterTest, AServerAddsItsFilesUnderTheDataStepsName) {
    // Only the unit file's presence under the unit path is set up here; the three server files sit
    // at two depths.
    writeFile(root_ + "units/qDataServer.service", "[Unit]\n");
    writeFile(root_ + "suite/Server/app.config", "<configuration/>\n");
    writeFile(root_ + "suite/Server/Logs/server.log", "listening\n");
    writeFile(root_ + "suite/Server/state.xml", "<state/>\n");
    auto reporter = make();
    ASSERT_TRUE(reporter->IsServer());
    runClientBuild(*reporter);

    // Index 2, because index 0 is the empty line and AppPath comes first.
    EXPECT_EQ(reporter->Results()[2], "IsServer=True");
    // A server records ReportHLVNDataFiles once, ahead of its three server steps, and not a second
    // time when ReportDataFiles runs after PingServer.
    EXPECT_THAT(
        resultNames(*reporter),
        ElementsAre("ReportHardware", "ReportHLVNDataFiles", "GetHLVNServerLogs", "GetHLVNServerConfig",
                    "GetHLVNServerXMLs", "PingServer", "GetHLVNClientLogs", "GetHLVNClientXMLs",
                    "ReportProcesses", "RegistryReadTest", "RegistryWriteTest", "ReportFiles"));
    EXPECT_THAT(sectionTitles(*reporter),
                ElementsAre("System Information", "HLVN Server Files (FileName, Version, Size, Date, MD5)",
                            "HLVN DataPath Files (FileName, Version, Size, Date, MD5)",
                            "Processes (Name, Full Path, Account)", "Registry Export",
                            "Local File List (FileName, Version, Size, Date, MD5)"));
    const Lines& sections = reporter->Sections();
    // The log in the Logs subfolder is found, as well as the two files at the top of the server
    // folder.
    for (const std::string file : {"Logs/server.log", "app.config", "state.xml"})
        EXPECT_THAT(sections, Contains("[[" + root_ + "suite/Server/" + file + "]]")) << file;
}

TEST_F(DiagnosticReporterTest, LogFilesInSubfoldersAreCopiedAndNothingIsWritten) {
    // a.log has a CRLF and no final break, b.log is empty and c.log ends with LF; the expected
    // lines below show how each is split.
    writeFile(dataPath_ + "sub/a.log", "first\r\nsecond");
    writeFile(dataPath_ + "b.log", "");
    writeFile(dataPath_ + "c.log", "third\n");
    auto reporter = make();
    // Lists every entry below the data folder and sorts the list, so the folder can be compared
    // before and after the step.
    const auto before = [&] {
        Lines entries;
        for (const auto& entry : fs::recursive_directory_iterator(dataPath_))
            entries.push_back(entry.path().string());
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    const Lines entries = before();
    reporter->GetHLVNClientLogs();

    EXPECT_EQ(result(*reporter, "GetHLVNClientLogs"), "Successful");
    // Traced: the Sections' own empty line, then for each file an empty line and its heading;
    // b.log adds no lines, c.log adds third, and sub/a.log comes last, after the folder's own
    // files, with its CRLF split into first and second.
    EXPECT_THAT(reporter->Sections(),
                ElementsAre("", "", "[[" + dataPath_ + "b.log]]", "", "[[" + dataPath_ + "c.log]]", "third",
                            "", "[[" + dataPath_ + "sub/a.log]]", "first", "second"));
    EXPECT_EQ(before(), entries);
    // The texts go into Sections without leaving any file in the work folder.
    EXPECT_TRUE(fs::is_empty(reporter->WorkPath()));
}

TEST_F(DiagnosticReporterTest, AFileListLineHoldsPathEmptyVersionSizeDateAndDigest) {
    const std::string file = root_ + "list/abc.txt";
    writeFile(file, "abc");
    // Local midnight: the date comes without a time.
    tm midnight{};
    // tm_year counts from 1900 and tm_mon from 0, so 4 is May; tm_isdst -1 lets mktime decide
    // daylight saving for the local midnight.
    midnight.tm_year = 2023 - 1900;
    midnight.tm_mon = 4;
    midnight.tm_mday = 17;
    midnight.tm_isdst = -1;
    const utimbuf times{mktime(&midnight), mktime(&midnight)};
    ASSERT_EQ(utime(file.c_str(), &times), 0);
    // The fields are the path, an empty version, the size 3 of abc, the date in the ddddd form and
    // the digest, joined by commas.
    EXPECT_EQ(FileListLine(file), file + ",,3," + FormatDateTime("ddddd", *TryEncodeDate(2023, 5, 17)) +
                                      ",900150983cd24fb0d6963f7d28e17f72");

    tm afternoon = midnight;
    afternoon.tm_hour = 14;
    afternoon.tm_min = 7;
    afternoon.tm_sec = 9;
    const utimbuf later{mktime(&afternoon), mktime(&afternoon)};
    ASSERT_EQ(utime(file.c_str(), &later), 0);
    const TDateTime when = ComposeDateTime(*TryEncodeDate(2023, 5, 17), *TryEncodeTime(14, 7, 9, 0));
    // With a time other than midnight, the date field gains a space and the time in the tt form.
    EXPECT_EQ(FileListLine(file), file + ",,3," + FormatDateTime("ddddd", when) + " " +
                                      FormatDateTime("tt", when) + ",900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(DiagnosticReporterTest, AFileNameWithALineBreakStaysOnItsLine) {
    // The line break in this name would split the list line; ListFiles writes ? in its place.
    const std::string file = root_ + "odd/two\nlines.log";
    writeFile(file, "x");
    auto reporter = make();
    Lines list;
    // Lists root_/odd/ with the mask *.*, and the one-entry result shows that the odd name is
    // listed.
    ASSERT_TRUE(reporter->ListFiles(list, root_ + "odd/", false, "*.*"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].substr(0, list[0].find(',')), root_ + "odd/two?lines.log");
}

TEST_F(DiagnosticReporterTest, AnAbortStopsListingsAndFileTextsAndIsRecordedAsFailed) {
    writeFile(dataPath_ + "a.log", "x\n");
    auto reporter = make();
    // Abort comes before any step, so every step below meets it at once.
    reporter->Abort();
    reporter->ReportDataFiles();
    reporter->ReportFiles();

    EXPECT_EQ(result(*reporter, "ReportHLVNDataFiles"), "Failed");
    EXPECT_EQ(result(*reporter, "GetHLVNClientLogs"), "Failed");
    // No XML file to meet, so nothing was cut short.
    EXPECT_EQ(result(*reporter, "GetHLVNClientXMLs"), "Successful");
    EXPECT_EQ(result(*reporter, "ReportFiles"), "Failed");
    // The sections are there, without lines.
    EXPECT_THAT(sectionTitles(*reporter),
                ElementsAre("HLVN DataPath Files (FileName, Version, Size, Date, MD5)",
                            "Local File List (FileName, Version, Size, Date, MD5)"));
    // The log's heading never appears, because file texts stop on an abort too.
    EXPECT_THAT(reporter->Sections(), Not(Contains("[[" + dataPath_ + "a.log]]")));
}

TEST_F(DiagnosticReporterTest, FoldersThatAreNotThereFailTheirSteps) {
    std::string error;
    // Create succeeds even though its first folder does not exist; the missing folders only show
    // when the steps run.
    auto reporter =
        TOrvDiagnosticReporter::Create({root_ + "no such folder/", programFolder_, smallAudit}, &error);
    ASSERT_TRUE(reporter);
    // Removing the data folder makes the data listing and its log step fail.
    fs::remove_all(dataPath_);
    reporter->ReportDataFiles();
    reporter->ReportFiles();
    // Called directly although this reporter is no server, so its configuration step can be seen
    // to fail.
    reporter->ReportServerFiles();
    EXPECT_EQ(result(*reporter, "ReportHLVNDataFiles"), "Failed");
    EXPECT_EQ(result(*reporter, "GetHLVNClientLogs"), "Failed");
    EXPECT_EQ(result(*reporter, "GetHLVNServerConfig"), "Failed");
    // A listing that fails is recorded as failed and still shows its section.
    EXPECT_EQ(result(*reporter, "ReportFiles"), "Failed");
    // Only the local list's frame appears; the data and server steps whose folders are gone add
    // none, unlike after an Abort.
    EXPECT_THAT(sectionTitles(*reporter),
                ElementsAre("Local File List (FileName, Version, Size, Date, MD5)"));
}

TEST_F(DiagnosticReporterTest, TheHardwareSectionNeedsTheAuditsFile) {
    auto failed = make(failingAudit);
    failed->ReportHardware();
    // A failed audit gives a plain Failed and no section at all.
    EXPECT_EQ(result(*failed, "ReportHardware"), "Failed");
    EXPECT_THAT(sectionTitles(*failed), ElementsAre());

    // The real audit must leave diag-hardware.drd in the work folder and its text in the section.
    auto real = make(RunHardwareAudit);
    real->ReportHardware();
    EXPECT_EQ(result(*real, "ReportHardware"), "Successful");
    const Lines lines = sectionLines(*real, "System Information");
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(JoinLines(lines), HasSubstr("<hardware"));
    EXPECT_TRUE(fs::exists(real->WorkPath() + "diag-hardware.drd"));
}

TEST_F(DiagnosticReporterTest, AnAreaTheAuditCouldNotReadIsNamedInTheStepsResult) {
    // Each case removes fixture files and names the result expected: the unreadable areas in
    // parentheses, joined by a comma and a space, or Successful when nothing is removed.
    const struct {
        std::vector<std::string> removed;  // from the fixture computer
        std::string result;
    } cases[] = {
        {{}, "Successful"},
        {{"proc/meminfo"}, "Failed (Memory)"},
        {{"proc/meminfo", "proc/self/mountinfo"}, "Failed (Memory, Mounts)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // The fixture is copied again for each case before that case's files are removed.
        const std::string tree = hardware::testing::FixtureSources::copyFixture("workstation");
        for (const std::string& file : c.removed)
            fs::remove(tree + "/" + file);
        // The audit reads the copied tree through FixtureSources and writes to file.
        auto reporter = make([&](const std::string& file) {
            return AuditHardware(file, std::make_unique<hardware::testing::FixtureSources>(tree));
        });
        reporter->ReportHardware();
        EXPECT_EQ(result(*reporter, "ReportHardware"), c.result);
        // What could be read is still reported.
        EXPECT_THAT(JoinLines(sectionLines(*reporter, "System Information")), HasSubstr("<OperatingSystem>"));
    }
}

TEST_F(DiagnosticReporterTest, TheRegistryIsExportedAndTheWriteTestLeavesNothing) {
    // Writes a DiagTest value first, so the write test must remove a value that was already there.
    TVettRegEdit user;
    user.SetKey("SOFTWARE\\Halvern Systems\\HLVN");
    ASSERT_TRUE(user.WriteValue("DiagTest", std::string("left over")));
    ASSERT_TRUE(user.WriteValue("Server", std::string("10.0.0.9")));
    auto reporter = make();
    reporter->RegistryTests();

    EXPECT_EQ(result(*reporter, "RegistryReadTest"), "Successful");
    EXPECT_EQ(result(*reporter, "RegistryWriteTest"), "Successful");
    // DiagTest is gone even though it existed before the step.
    EXPECT_FALSE(user.ValueExists("DiagTest"));
    const Lines lines = sectionLines(*reporter, "Registry Export");
    // The machine keys are missing here: each gives its header line and an empty line.
    ASSERT_GE(lines.size(), 5u);
    // The machine keys come first, each as its bracketed header and an empty line; the user key
    // follows.
    EXPECT_EQ(lines[0], "[HKLM\\SOFTWARE\\Halvern Systems\\HLVN]");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "[HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run]");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "[HKCU\\SOFTWARE\\Halvern Systems\\HLVN]");
    EXPECT_THAT(lines, Contains("Server=10.0.0.9"));
    // The export holds DiagTest with its old value, although the value is gone after the step.
    EXPECT_THAT(lines, Contains("DiagTest=left over"));
}

TEST_F(DiagnosticReporterTest, AWriteTestThatCannotWriteIsFailedAndTheHiveIsKept) {
    const std::string hive = GetTempFolder() + "broken-user.reg";
    writeFile(hive, "this is not a registry hive\n");
    platform::overrideHiveFile(platform::HiveRoot::CurrentUser, hive);
    auto reporter = make();
    reporter->RegistryTests();
    EXPECT_EQ(result(*reporter, "RegistryWriteTest"), "Failed");
    // The write test failed and left the file's text unchanged.
    EXPECT_EQ(readFile(hive), "this is not a registry hive\n");
}

TEST_F(DiagnosticReporterTest, TheProcessListNamesThisProcessItsProgramAndItsAccount) {
    auto reporter = make();
    reporter->ReportProcesses();
    EXPECT_EQ(result(*reporter, "ReportProcesses"), "Successful");
    // The expected line is name, full path and account, where the name is the last part of this
    // program's path.
    const std::string program = fs::read_symlink("/proc/self/exe").string();
    const std::string name = program.substr(program.rfind('/') + 1);
    EXPECT_THAT(sectionLines(*reporter, "Processes (Name, Full Path, Account)"),
                Contains(name + "," + program + "," + GetLocalUserName()));
}

TEST_F(DiagnosticReporterTest, TheWorkFolderIsPrivateNewAndRemovedAtTheEnd) {
    std::string workPath;
    {
        auto reporter = make();
        workPath = reporter->WorkPath();
        // The work folder lies under the temporary folder, is a folder with mode 0700, and differs
        // for each reporter.
        EXPECT_EQ(workPath.rfind(GetTempFolder(), 0), 0u);
        struct stat info {};
        ASSERT_EQ(stat(workPath.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        reporter->ReportHardware();
        // The audit output lands in the work folder, so it goes when that folder is removed.
        EXPECT_TRUE(fs::exists(workPath + "diag-hardware.drd"));
        auto second = make();
        EXPECT_NE(second->WorkPath(), workPath);
    }
    // Both reporters are destroyed at the closing brace, and the first one's work folder is gone
    // with them.
    EXPECT_FALSE(fs::exists(workPath));
}

TEST_F(DiagnosticReporterTest, NoReporterWithoutAWorkFolder) {
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved ? saved : "";
    // A TMPDIR that does not exist leaves Create no place for its work folder.
    setenv("TMPDIR", (root_ + "missing/tmp").c_str(), 1);
    std::string error;
    auto reporter = TOrvDiagnosticReporter::Create({programFolder_, programFolder_, smallAudit}, &error);
    // TMPDIR is restored before the checks, so a failed expectation cannot leave later tests with
    // the missing folder.
    setenv("TMPDIR", previous.c_str(), 1);
    EXPECT_FALSE(reporter);
    // The error names the folder that could not be used.
    EXPECT_THAT(error, HasSubstr(root_ + "missing/tmp/"));
}

}  // namespace
}  // namespace tw
