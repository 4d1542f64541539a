/*
 * Tests TVettFileCopier on a real tree in the temporary folder. The cases cover single-file copies
 * with handler-driven skips, errors and retries, masked folder copies with exclusions, cancels,
 * enumeration without a target, progress timed by an injected clock, and kept file dates. Each
 * case uses a fresh copier and compares the result code, the whole target tree as read back by
 * treeOf, and the messages the error handlers received. After every case it also checks that the
 * source a.log still holds "a" and that the current folder has not moved.
 */
#include "reporter/core/file_copier.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "lib/file_text.h"
#include "lib/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string readFile(const std::string& path) {
    // A missing or unreadable file reads as "", the same as an empty one.
    return ReadFileText(path).value_or("");
}

void writeFile(const std::string& path, const std::string& content) {
    // Parent folders are made first so that nested names such as "x/deep/w.LOG" can be written
    // directly.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Everything below Folder: files with their contents, folders with a trailing '/',
// other entries by their kind.
std::map<std::string, std::string> treeOf(const std::string& folder) {
    std::map<std::string, std::string> tree;
    if (!fs::exists(folder)) return tree;
    // The iterator does not follow directory links by default, so a link in the target shows as
    // "<link>" and not as the tree behind it.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink()) {
            tree[relative] = "<link>";
        } else if (entry.is_directory()) {
            // Folders are keyed with a trailing '/', so a folder "sub/" and a file "sub" stay
            // distinct in the expected maps.
            tree[relative + "/"] = "";
        } else if (entry.is_regular_file()) {
            tree[relative] = readFile(entry.path().string());
        } else {
            tree[relative] = "<other>";
        }
    }
    return tree;
}

std::string currentFolder() {
    char buffer[4096];
    // An empty string stands for a failed getcwd; it still compares equal before and after, so
    // such a failure goes unnoticed.
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// A source tree with files the mask takes and leaves, a subfolder without any,
// and entries a walk must never take: links and a pipe.
class FileCopierTest : public ::testing::Test {
  protected:
    void SetUp() override {
        src = GetTempFolder() + "src/";
        tgt = GetTempFolder() + "tgt/";
        writeFile(src + "a.log", "a");
        writeFile(src + "b.txt", "b");
        writeFile(src + "c.ba", "c");
        writeFile(src + "x/y.log", "y");
        writeFile(src + "x/z.txt", "z");
        // The upper-case extension checks that the mask "*.log" matches without regard to case.
        writeFile(src + "x/deep/w.LOG", "w");
        // This file lies outside src and can be reached only through the two links below. None of
        // the expected trees holds it, nor any of the links or the pipe.
        writeFile(GetTempFolder() + "elsewhere/secret.log", "secret");
        fs::create_directories(src + "empty");
        fs::create_directory_symlink(GetTempFolder() + "elsewhere", src + "linkdir");
        fs::create_symlink(GetTempFolder() + "elsewhere/secret.log", src + "link.log");
        // The pipe matches "*.log"; a copier that opened it for reading would block there.
        mkfifo((src + "pipe.log").c_str(), 0600);
    }
    void TearDown() override {
        // Each test removes all three folders, so the next SetUp starts from nothing.
        for (const char* folder : {"src", "tgt", "elsewhere"})
            fs::remove_all(GetTempFolder() + folder);
    }

    std::string src;
    std::string tgt;
};

struct Outcome {
    int result = 0;  // CopyOneFile's code, or XCopy's true (1) and false (0)
    std::map<std::string, std::string> target;
    std::vector<std::string> errors;  // messages the error handler was given
};

TEST_F(FileCopierTest, CopiesSkipsAndFailsAsEachCaseAsks) {
    struct Case {
        const char* what;
        // Prepares the copier (and the folders) and runs the copy.
        std::function<int(TVettFileCopier&, std::vector<std::string>& errors)> run;
        Outcome expected;
    };
    const std::map<std::string, std::string> noTarget;
    // Installs an OnError2 handler that records each message and answers with the given response.
    const auto skipOnError = [](TVettFileCopier& copier, std::vector<std::string>& errors,
                                TCopyErrorResponse response) {
        copier.OnError2 = [&errors, response](const std::string&, const std::string&, uint8_t,
                                              std::string& msg, TCopyErrorResponse& answer) {
            errors.push_back(msg);
            answer = response;
        };
    };
    // These references let the case lambdas capture the fixture's paths by reference.
    const std::string& s = src;
    const std::string& t = tgt;
    // In the exclusion case ".TXT; .bak" drops both .txt files, matched case-blind, and keeps c.ba
    // because ".bak" does not match ".ba".
    const Case cases[] = {
        {"a file into a folder",
         [&](TVettFileCopier& c, auto&) {
             // The target folder exists beforehand, so the file goes into it under its own name.
             fs::create_directories(t);
             return c.CopyOneFile(s + "a.log", t);
         },
         {crCopied, {{"a.log", "a"}}, {}}},
        {"a file to a new name in a new folder",
         [&](TVettFileCopier& c, auto&) { return c.CopyOneFile(s + "x/y.log", t + "new/name.txt"); },
         {crCopied, {{"new/", ""}, {"new/name.txt", "y"}}, {}}},
        {"a file onto itself",
         [&](TVettFileCopier& c, auto& errors) {
             skipOnError(c, errors, erSkip);
             return c.CopyOneFile(s + "a.log", s + "a.log");
         },
         {crErrorSkipped, noTarget, {s + "a.log cannot be copied onto itself"}}},
        {"a file onto itself through its folder",
         [&](TVettFileCopier& c, auto& errors) {
             skipOnError(c, errors, erSkip);
             // With a folder as the destination, the resolved target is the source file itself,
             // which gives the same error as the direct case.
             return c.CopyOneFile(s + "a.log", s);
         },
         {crErrorSkipped, noTarget, {s + "a.log cannot be copied onto itself"}}},
        {"a missing source, skipped",
         [&](TVettFileCopier& c, auto& errors) {
             skipOnError(c, errors, erSkip);
             return c.CopyOneFile(s + "none.log", t);
         },
         {crErrorSkipped, noTarget, {"Cannot open " + s + "none.log"}}},
        {"a missing source, aborted",
         [&](TVettFileCopier& c, auto& errors) {
             skipOnError(c, errors, erAbort);
             return c.CopyOneFile(s + "none.log", t);
         },
         {crAborted, noTarget, {"Cannot open " + s + "none.log"}}},
        {"a missing source without an error handler",
         [&](TVettFileCopier& c, auto& errors) {
             const int result = c.CopyOneFile(s + "none.log", t);
             // Without any handler, the message is read back with LastError and the copy ends with
             // crAborted.
             errors.push_back(c.LastError());
             return result;
         },
         {crAborted, noTarget, {"Cannot open " + s + "none.log"}}},
        {"a pipe as the source is never opened",
         [&](TVettFileCopier& c, auto& errors) {
             skipOnError(c, errors, erSkip);
             // The pipe is refused with "Cannot open", so no read is made that could block.
             return c.CopyOneFile(s + "pipe.log", t + "pipe.log");
         },
         {crErrorSkipped, noTarget, {"Cannot open " + s + "pipe.log"}}},
        {"skipped before the copy",
         [&](TVettFileCopier& c, auto&) {
             // Skipping in OnBeforeCopy leaves no target at all, not even the tgt folder.
             c.OnBeforeCopy = [](const std::string&, std::string&, bool& skip) { skip = true; };
             return c.CopyOneFile(s + "a.log", t + "a.log");
         },
         {crSkipped, noTarget, {}}},
        {"skipped as a new file",
         [&](TVettFileCopier& c, auto&) {
             c.OnNewFile = [](const std::string&, bool& skip) { skip = true; };
             return c.CopyOneFile(s + "a.log", t + "a.log");
         },
         {crSkipped, noTarget, {}}},
        {"the destination changed before the copy",
         [&](TVettFileCopier& c, auto&) {
             // The handler may rewrite the destination, and the copy then goes to the new name.
             c.OnBeforeCopy = [&](const std::string&, std::string& dest, bool&) { dest = t + "renamed.log"; };
             return c.CopyOneFile(s + "a.log", t + "a.log");
         },
         {crCopied, {{"renamed.log", "a"}}, {}}},
        {"this program's own file is never written",
         [&](TVettFileCopier& c, auto&) {
             // The running program's resolved path is refused with crIgnored, and nothing is
             // written.
             return c.CopyOneFile(s + "a.log", fs::read_symlink("/proc/self/exe"));
         },
         {crIgnored, noTarget, {}}},
        {"a read-only destination is replaced whole",
         [&](TVettFileCopier& c, auto&) {
             writeFile(t + "a.log", "an older and longer text");
             // With the old file read-only and longer, the expected content "a" shows that it was
             // replaced whole and none of its old text remains.
             chmod((t + "a.log").c_str(), 0444);
             return c.CopyOneFile(s + "a.log", t + "a.log");
         },
         {crCopied, {{"a.log", "a"}}, {}}},
        {"a destination folder blocked by a file, skipped",
         [&](TVettFileCopier& c, auto& errors) {
             // A file named "sub" takes the place where a folder has to be made, so the error
             // reads "Not a directory".
             writeFile(t + "sub", "in the way");
             skipOnError(c, errors, erSkip);
             return c.CopyOneFile(s + "a.log", t + "sub/a.log");
         },
         {crErrorSkipped, {{"sub", "in the way"}}, {t + "sub/: Not a directory"}}},
        {"a destination error ignored, answered with a retry after the cause went",
         [&](TVettFileCopier& c, auto& errors) {
             writeFile(t + "sub", "in the way");
             c.OnError = [&errors](const std::string&, const std::string&, uint8_t, std::string& msg) {
                 errors.push_back(msg);
             };
             c.OnAskUser = [&](const std::string&, const std::string&, const std::string&) {
                 // The cause is removed inside OnAskUser before it answers raRetry, so the retry
                 // succeeds after the single message OnError recorded.
                 fs::remove(t + "sub");
                 return raRetry;
             };
             return c.CopyOneFile(s + "a.log", t + "sub/a.log");
         },
         {crCopied, {{"sub/", ""}, {"sub/a.log", "a"}}, {t + "sub/: Not a directory"}}},
        {"a destination error ignored without anyone to ask",
         [&](TVettFileCopier& c, auto&) {
             writeFile(t + "sub", "in the way");
             // With neither an error handler nor anyone to ask, the error is ignored: the result
             // is crIgnored and the blocking file stays.
             return c.CopyOneFile(s + "a.log", t + "sub/a.log");
         },
         {crIgnored, {{"sub", "in the way"}}, {}}},
        {"a mask through subfolders",
         [&](TVettFileCopier& c, auto&) { return c.XCopy(s + "*.log", t, "", true, true); },
         {true, {{"a.log", "a"}, {"x/", ""}, {"x/y.log", "y"}, {"x/deep/", ""}, {"x/deep/w.LOG", "w"}}, {}}},
        {"a mask through subfolders with their folders",
         [&](TVettFileCopier& c, auto&) {
             c.XCopyEmptyFolders = true;
             // Only with XCopyEmptyFolders set does "empty/" appear in the target.
             return c.XCopy(s + "*.log", t, "", false, true);
         },
         {true,
          {{"a.log", "a"},
           {"empty/", ""},
           {"x/", ""},
           {"x/y.log", "y"},
           {"x/deep/", ""},
           {"x/deep/w.LOG", "w"}},
          {}}},
        {"a mask in the top folder only",
         [&](TVettFileCopier& c, auto&) { return c.XCopy(s + "*.log", t, "", false, false); },
         {true, {{"a.log", "a"}}, {}}},
        {"every file but the excluded extensions",
         [&](TVettFileCopier& c, auto&) { return c.XCopy(s + "*.*", t, ".TXT; .bak", true, true); },
         {true,
          {{"a.log", "a"},
           {"c.ba", "c"},
           {"x/", ""},
           {"x/y.log", "y"},
           {"x/deep/", ""},
           {"x/deep/w.LOG", "w"}},
          {}}},
        {"a source folder that does not exist",
         [&](TVettFileCopier& c, auto&) { return c.XCopy(s + "none/*.log", t, "", true, true); },
         {false, noTarget, {}}},
        {"a cancel during a folder copy",
         [&](TVettFileCopier& c, auto&) {
             // The first progress report cancels the copy, so only a.log gets copied and XCopy
             // returns false.
             c.OnXCopyProgress = [&c](double, int64_t, int64_t) { c.CancelCopy(); };
             return c.XCopy(s + "*.log", t, "", true, true);
         },
         {false, {{"a.log", "a"}}, {}}},
        {"a cancel withdrawn when asked",
         [&](TVettFileCopier& c, auto&) {
             c.OnXCopyProgress = [&c](double, int64_t, int64_t) { c.CancelCopy(); };
             // OnCancel withdraws the cancel, so the copy of the top folder finishes and returns
             // true.
             c.OnCancel = [](bool& cancel) { cancel = false; };
             return c.XCopy(s + "*.log", t, "", true, false);
         },
         {true, {{"a.log", "a"}}, {}}},
        {"an abort from the error handler ends a folder copy",
         [&](TVettFileCopier& c, auto& errors) {
             // A file named "x" blocks the subfolder. The error comes at "x/deep/", the abort ends
             // the copy with false, and a.log, already copied, stays.
             writeFile(t + "x", "in the way");
             skipOnError(c, errors, erAbort);
             return c.XCopy(s + "*.log", t, "", true, true);
         },
         {false, {{"a.log", "a"}, {"x", "in the way"}}, {t + "x/deep/: Not a directory"}}},
    };
    for (const Case& c : cases) {
        // Each case starts with no target folder, so the trees of different cases never mix.
        fs::remove_all(tgt);
        const std::string folderBefore = currentFolder();
        TVettFileCopier copier;
        Outcome outcome;
        outcome.result = c.run(copier, outcome.errors);
        outcome.target = treeOf(tgt);
        EXPECT_EQ(outcome.result, c.expected.result) << c.what;
        EXPECT_EQ(outcome.target, c.expected.target) << c.what;
        EXPECT_EQ(outcome.errors, c.expected.errors) << c.what;
        // Even the onto-itself cases must leave the source untouched.
        EXPECT_EQ(readFile(src + "a.log"), "a") << c.what;
        EXPECT_EQ(currentFolder(), folderBefore) << c.what << ": the current folder moved";
    }
}

TEST_F(FileCopierTest, AFolderCopyWithoutTargetIsAPureEnumeration) {
    // The report reads each matching file in its before-copy handler and skips it.
    const auto before = treeOf(GetTempFolder());
    TVettFileCopier copier;
    std::vector<std::string> read;
    copier.OnBeforeCopy = [&](const std::string& file, std::string&, bool& skip) {
        read.push_back(file + "=" + readFile(file));
        skip = true;
    };
    EXPECT_TRUE(copier.XCopy(src + "*.log", "", "", false, true));
    // Files of the top folder come first, then each subfolder in depth order.
    EXPECT_THAT(read, ElementsAre(src + "a.log=a", src + "x/y.log=y", src + "x/deep/w.LOG=w"));
    EXPECT_EQ(treeOf(GetTempFolder()), before) << "nothing may be made anywhere";
    // An empty target joined with a relative "x" must not turn into the root path "/x".
    EXPECT_FALSE(fs::exists("/x")) << "no folder from a target of nothing";
}

TEST_F(FileCopierTest, AFailureInTheBeforeCopyHandlerEndsTheEnumeration) {
    TVettFileCopier copier;
    int calls = 0;
    copier.OnBeforeCopy = [&](const std::string&, std::string&, bool& skip) {
        // An exception in the handler ends the walk at once: XCopy returns false, LastError
        // carries its text, and there is no third call.
        if (++calls == 2) throw std::runtime_error("Process Aborted");
        skip = true;
    };
    EXPECT_FALSE(copier.XCopy(src + "*.log", "", "", true, true));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(copier.LastError(), "Process Aborted");
}

TEST_F(FileCopierTest, ReportsProgressAndTheRateByItsClock) {
    writeFile(src + "big.bin", std::string(10000, 'q'));
    TVettFileCopier copier;
    double now = 100;
    copier.Clock = [&now] { return now; };
    // With blocks of 4096 bytes, the 10000-byte file goes as 4096 + 4096 + 1808, which gives the
    // three reports.
    copier.BlockSize = 4096;
    std::vector<std::string> reports;
    copier.OnProgress = [&](double rate, int64_t position, int64_t total) {
        reports.push_back(std::to_string(static_cast<int>(rate)) + " " + std::to_string(position) + "/" +
                          std::to_string(total));
        // Advancing the injected clock from inside the report is the only way time passes for the
        // copier here.
        now += 0.5;  // each block takes half a second
    };
    ASSERT_EQ(copier.CopyOneFile(src + "big.bin", tgt + "big.bin"), crCopied);
    // 10000 bytes in the first second: 9.8 KB/s, shown once a second has passed.
    EXPECT_THAT(reports, ElementsAre("0 4096/10000", "0 8192/10000", "9 10000/10000"));
    EXPECT_EQ(readFile(tgt + "big.bin"), std::string(10000, 'q'));
}

TEST_F(FileCopierTest, KeepsTheSourcesDateWhenAsked) {
    const std::string source = src + "x/y.log";
    // utimensat takes the access time first and the modification time second; only the
    // modification seconds are checked.
    const timespec old[2] = {{1000000000, 0}, {1200000000, 500}};
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), old, 0), 0);
    for (bool keep : {false, true}) {
        TVettFileCopier copier;
        copier.KeepFileDate = keep;
        ASSERT_EQ(copier.CopyOneFile(source, tgt + "y.log"), crCopied);
        struct stat copy {};
        ASSERT_EQ(stat((tgt + "y.log").c_str(), &copy), 0);
        // Without KeepFileDate the copy gets a new modification time, so its seconds differ from
        // 1200000000.
        EXPECT_EQ(copy.st_mtim.tv_sec == 1200000000, keep);
    }
}

}  // namespace
}  // namespace tw
