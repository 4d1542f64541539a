// Installing the voice files as the coach does it, against the real administration
// server on 127.0.0.1: the download of the cabinet and its unpacking, with the
// cabinets our own writer makes, and the built ExSounds.cab checked by two readers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/exercises/cabinet_writer.h"
#include "lib/files.h"
#include "popups/stretchpad/core/made_folders.h"
#include "popups/stretchpad/core/voice_cabinet.h"
#include "popups/stretchpad/core/web_download.h"
#include "testsupport/loopback_ports.h"
#include "testsupport/loopback_server.h"
#include "testsupport/peer_process.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The path of the cabinet the build makes, given by the EXSOUNDS_CAB macro; tests serve it or read
// it directly.
const std::string kBuiltCabinet = std::string(EXSOUNDS_CAB);

// Reads a whole file as bytes; a file that cannot be opened yields an empty string because nothing
// is streamed into the buffer.
std::string readAll(const std::string& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

// A small WAVE file: a header and Samples bytes of silence.
std::string wave(size_t samples) {
    // "RIFF....WAVEfmt " is 16 bytes, with "RIFF" at 0 and "WAVE" at 8, which is all the
    // unpacker's 12-byte check reads; wave(0) is still a WAVE file, and wave(100) is 116 bytes.
    std::string bytes = "RIFF....WAVEfmt ";
    bytes.append(samples, '\x80');
    return bytes;
}

// Gives the plain names of the folder's direct entries, dot-files included, so a leftover ".part"
// or ".unpacking" file shows up in the checks. The order is the iterator's, hence
// UnorderedElementsAre wherever more than one name is expected.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Each test gets a web root whose install folder the loopback administration server serves, and a
// sounds folder that downloads land in.
class VoiceInstall : public ::testing::Test {
  protected:
    void SetUp() override {
        root = GetTempFolder() + "www/";
        fs::create_directories(root + "install");
        sounds = GetTempFolder() + "data/Sounds/";
        fs::create_directories(sounds);
        // ADMINSERVER names the server program, which is started with the web root. A port of 0
        // means it did not come up, and problem says why.
        server =
            std::make_unique<testing::LoopbackServer>(ADMINSERVER, std::vector<std::string>{"--root", root});
        ASSERT_NE(server->port, 0) << server->problem;
    }

    // Places a file in the served install folder, where it is reachable as /install/<name>.
    void serve(const std::string& name, const std::string& bytes) const {
        std::ofstream(root + "install/" + name, std::ios::binary) << bytes;
    }

    std::string url(const std::string& name) const { return server->url("/install/" + name); }

    // Downloads /install/<name>, always to the sounds folder as ExSounds.cab whatever the served
    // name. Without a cancel flag, a local flag that stays false is passed; it lives until
    // DownloadFile returns.
    DownloadOutcome download(const std::string& name, std::atomic<bool>* cancelFlag = nullptr,
                             const std::function<void(const DownloadProgress&)>& progress = {}) const {
        std::atomic<bool> never = false;
        return DownloadFile(url(name), sounds + "ExSounds.cab", cancelFlag ? *cancelFlag : never, progress);
    }

    std::string root;
    std::string sounds;
    std::unique_ptr<testing::LoopbackServer> server;
};

TEST_F(VoiceInstall, TheBuiltCabinetBringsAllElevenVoiceFiles) {
    serve("ExSounds.cab", readAll(kBuiltCabinet));
    std::vector<DownloadProgress> reports;
    const DownloadOutcome outcome =
        download("ExSounds.cab", nullptr, [&](const DownloadProgress& report) { reports.push_back(report); });
    ASSERT_EQ(outcome.result, DownloadResult::Downloaded) << outcome.problem;
    ASSERT_FALSE(reports.empty());
    // The last report carries the number of bytes received, so it must equal the cabinet's size;
    // its text is the last part of the URL.
    EXPECT_EQ(reports.back().position, static_cast<int64_t>(fs::file_size(kBuiltCabinet)));
    EXPECT_EQ(reports.back().text, "ExSounds.cab");

    std::vector<std::string> extracting;
    const CabinetOutcome unpacked = ExtractVoiceCabinet(
        sounds + "ExSounds.cab", sounds, [&](const std::string& name, int maximum, int position) {
            // maximum counts every file in the cabinet and position runs 1, 2, ... in cabinet
            // order, so eleven reports with maximum 11 mean the built cabinet holds the eleven
            // voice files and nothing else.
            EXPECT_EQ(maximum, 11);
            EXPECT_EQ(position, static_cast<int>(extracting.size()) + 1);
            extracting.push_back(name);
        });
    ASSERT_TRUE(unpacked.extracted) << unpacked.problem;
    EXPECT_EQ(unpacked.installed.size(), 11u);
    EXPECT_THAT(unpacked.skipped, IsEmpty());
    EXPECT_EQ(extracting.size(), 11u);
    for (int n = 1; n <= 11; ++n) {
        const std::string voice = readAll(sounds + "ex" + std::to_string(n) + ".wav");
        // A lower bound on size tells real recordings apart from a bare header.
        EXPECT_GT(voice.size(), 20000u) << n;
        EXPECT_EQ(voice.substr(0, 4), "RIFF");
        EXPECT_EQ(voice.substr(8, 4), "WAVE");
    }
    // The cabinet is deleted once it has been unpacked.
    EXPECT_FALSE(fs::exists(sounds + "ExSounds.cab"));
    // Eleven entries and no more: no temporary ".unpacking" file and no ".part" file remain.
    EXPECT_EQ(filesIn(sounds).size(), 11u);
}

// What a failed download leaves: nothing, not even the part file.
TEST_F(VoiceInstall, AFailedDownloadLeavesNothingBehind) {
    // Each case has a name for SCOPED_TRACE, makes one attempt, and gives the result and the
    // person-facing cause it must end in.
    const struct Case {
        const char* name;
        std::function<DownloadOutcome()> attempt;
        DownloadResult result;
        std::string cause;  // as the person is told
    } cases[] = {
        {"not on the server", [&] { return download("ExSounds.cab"); }, DownloadResult::NotServed,
         "the server does not offer ExSounds.cab (it answered 404, not found)"},
        {"a folder, not a file",
         [&] {
             // A directory named like the file, which the server answers with 404 just as it does
             // a missing file.
             fs::create_directories(root + "install/Folder.cab");
             return download("Folder.cab");
         },
         DownloadResult::NotServed, "the server does not offer Folder.cab (it answered 404, not found)"},
        {"server down",
         [&] {
             // A port from ClosedLoopbackPort, where the connection attempt fails, giving
             // CURLE_COULDNT_CONNECT and its plain cause.
             return DownloadFile("http://127.0.0.1:" + std::to_string(testing::ClosedLoopbackPort()) +
                                     "/install/ExSounds.cab",
                                 sounds + "ExSounds.cab", std::atomic<bool>(false), {});
         },
         DownloadResult::Failed, "no server answers at that address"},
        {"larger than allowed",
         [&] {
             // 200000 bytes against a limit of 100000. Whether libcurl's size check or the write
             // callback stops the transfer, both end in the same cause.
             serve("Big.cab", std::string(200000, 'x'));
             return DownloadFile(url("Big.cab"), sounds + "ExSounds.cab", std::atomic<bool>(false), {},
                                 DownloadLimits{.maxBytes = 100000});
         },
         DownloadResult::Failed, "the file is larger than 100000 bytes"},
    };
    // The cases share one sounds folder, so each must leave it empty for the next case's check to
    // mean anything.
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        const DownloadOutcome outcome = item.attempt();
        EXPECT_EQ(outcome.result, item.result) << outcome.problem;
        EXPECT_FALSE(outcome.problem.empty());
        EXPECT_EQ(outcome.cause, item.cause);
        EXPECT_THAT(filesIn(sounds), IsEmpty());
    }
}

// The progress callback sets the flag, and the same report's return value reads it, so the
// transfer aborts after exactly one report.
TEST_F(VoiceInstall, CancelStopsTheDownloadAtItsNextReport) {
    serve("ExSounds.cab", readAll(kBuiltCabinet));
    std::atomic<bool> cancel = false;
    int reports = 0;
    const DownloadOutcome outcome = download("ExSounds.cab", &cancel, [&](const DownloadProgress&) {
        ++reports;
        cancel = true;  // as the user pressing Cancel at the first report
    });
    EXPECT_EQ(outcome.result, DownloadResult::Cancelled);
    EXPECT_EQ(reports, 1);
    EXPECT_THAT(filesIn(sounds), IsEmpty());
}

// A cabinet cut short downloads whole but does not unpack: it stays on disk, and no
// voice file, not even an empty one, is left.
TEST_F(VoiceInstall, ATruncatedCabinetStaysAndLeavesNoVoiceFile) {
    // Half of the built cabinet; the server serves those bytes whole, so the download itself ends
    // with status 200.
    const std::string whole = readAll(kBuiltCabinet);
    serve("ExSounds.cab", whole.substr(0, whole.size() / 2));
    ASSERT_EQ(download("ExSounds.cab").result, DownloadResult::Downloaded);
    // Either opening or unpacking fails. On failure the unpacker removes its temporaries and does
    // not delete the cabinet, so only ExSounds.cab remains.
    const CabinetOutcome unpacked = ExtractVoiceCabinet(sounds + "ExSounds.cab", sounds);
    EXPECT_FALSE(unpacked.extracted);
    EXPECT_FALSE(unpacked.problem.empty());
    EXPECT_THAT(filesIn(sounds), ElementsAre("ExSounds.cab"));
}

TEST_F(VoiceInstall, OnlyVoiceFilesThatAreWaveFilesAreTaken) {
    std::string error;
    // Of these nine entries only EX3.WAV, a valid name in upper case, and ex5.wav pass the name,
    // size and header checks. The other seven are a path with "..", a backslash folder, an
    // absolute path, a shell script under a voice name, ex12, ex, and a name with a trailing dot.
    ASSERT_TRUE(cabinet::WriteCabinet(root + "install/ExSounds.cab",
                                      {{"../evil.wav", wave(100)},
                                       {"sub\\ex1.wav", wave(100)},
                                       {"/tmp/ex2.wav", wave(100)},
                                       {"EX3.WAV", wave(40000)},
                                       {"ex4.wav", "#!/bin/sh\nrm -rf ~\n"},
                                       {"ex12.wav", wave(100)},
                                       {"ex5.wav", wave(70001)},
                                       {"ex.wav", wave(100)},
                                       {"ex5.wav.", wave(100)}},
                                      error))
        << error;
    ASSERT_EQ(download("ExSounds.cab").result, DownloadResult::Downloaded);
    const CabinetOutcome unpacked = ExtractVoiceCabinet(sounds + "ExSounds.cab", sounds);
    ASSERT_TRUE(unpacked.extracted) << unpacked.problem;
    // EX3.WAV lands under its lower-case name.
    EXPECT_THAT(filesIn(sounds), UnorderedElementsAre("ex3.wav", "ex5.wav"));
    EXPECT_TRUE(readAll(sounds + "ex3.wav") == wave(40000));
    EXPECT_TRUE(readAll(sounds + "ex5.wav") == wave(70001));
    EXPECT_EQ(unpacked.skipped.size(), 7u);
    // The "../" entry did not reach the sounds folder's parent.
    EXPECT_FALSE(fs::exists(GetTempFolder() + "data/evil.wav"));
}

// Stored packing is rejected before anything is unpacked, by the check on every folder's
// compression type; the problem's "not LZX-packed" contains the expected substring.
TEST_F(VoiceInstall, ACabinetThatIsNotLzxStaysOnDisk) {
    std::string error;
    ASSERT_TRUE(cabinet::WriteCabinet(root + "install/ExSounds.cab", {{"ex1.wav", wave(100)}}, error,
                                      cabinet::Packing::Stored));
    ASSERT_EQ(download("ExSounds.cab").result, DownloadResult::Downloaded);
    const CabinetOutcome unpacked = ExtractVoiceCabinet(sounds + "ExSounds.cab", sounds);
    EXPECT_FALSE(unpacked.extracted);
    EXPECT_THAT(unpacked.problem, ::testing::HasSubstr("not LZX"));
    EXPECT_THAT(filesIn(sounds), ElementsAre("ExSounds.cab"));
}

// A standalone installation unpacks the program folder's copy, which stays.
TEST(ProgramFolderCabinet, IsUnpackedAndKept) {
    // This test runs without the fixture, so there is no server: the cabinet is copied into a
    // program folder and unpacked from there.
    const std::string folder = GetTempFolder() + "program/";
    const std::string sounds = GetTempFolder() + "data/Sounds/";
    fs::create_directories(folder);
    fs::create_directories(sounds);
    fs::copy_file(kBuiltCabinet, folder + "ExSounds.cab");
    const CabinetOutcome unpacked =
        ExtractVoiceCabinet(folder + "ExSounds.cab", sounds, {}, CabinetAfterwards::Keep);
    ASSERT_TRUE(unpacked.extracted) << unpacked.problem;
    EXPECT_EQ(filesIn(sounds).size(), 11u);
    // The program folder's copy is untouched, as its size equal to the built cabinet's shows.
    EXPECT_EQ(fs::file_size(folder + "ExSounds.cab"), fs::file_size(kBuiltCabinet));
}

// The sounds folder made for an install goes again when nothing came into it, with
// the parents made for it; what held something, or was there before, stays.
TEST(MadeFoldersForAnInstall, GoAgainOnlyWhenEmpty) {
    const std::string data = GetTempFolder() + "data/";
    fs::create_directories(data);
    {
        // Makes HLVN and HLVN/Sounds below the existing data folder; with nothing written,
        // removeEmpty removes both but not data, which existed before.
        const MadeFolders made(data + "HLVN/Sounds/");
        EXPECT_TRUE(fs::is_directory(data + "HLVN/Sounds"));
        made.removeEmpty();
        EXPECT_FALSE(fs::exists(data + "HLVN"));
        EXPECT_TRUE(fs::is_directory(data));
    }
    {
        // The same folders are made again, and the file written into Sounds keeps both of them.
        const MadeFolders made(data + "HLVN/Sounds/");
        std::ofstream(data + "HLVN/Sounds/ex1.wav") << wave(10);
        made.removeEmpty();
        EXPECT_TRUE(fs::exists(data + "HLVN/Sounds/ex1.wav"));
    }
    {
        // HLVN/Sounds exists from the block before, so this MadeFolders made nothing, and the
        // folder stays even once emptied.
        const MadeFolders made(data + "HLVN/Sounds/");  // there already
        fs::remove(data + "HLVN/Sounds/ex1.wav");
        made.removeEmpty();
        EXPECT_TRUE(fs::is_directory(data + "HLVN/Sounds"));
    }
}

// The name must be exactly ex1 to ex11 plus ".wav", in any case. Leading zeros, numbers 0 or 12, a
// trailing space, a folder part, a shortened extension, no extension and the empty name all fail.
TEST(VoiceFileName, OnlyExOneToElevenDotWav) {
    for (const char* name : {"ex1.wav", "EX11.WAV", "Ex7.Wav", "ex10.wav"})
        EXPECT_TRUE(IsVoiceFileName(name)) << name;
    for (const char* name : {"ex0.wav", "ex12.wav", "ex01.wav", "ex1.wav ", "x/ex1.wav", "ex1.wa", "", "ex1"})
        EXPECT_FALSE(IsVoiceFileName(name)) << name;
}

// Our writer's cabinets as two independent readers see them: cabextract's test mode
// and libmspack, with files that span data blocks and odd lengths.
TEST(CabinetWriter, TwoReadersAcceptWhatItWrites) {
    const std::string folder = GetTempFolder() + "cab/";
    fs::create_directories(folder + "out");
    std::string big;
    // 100000 bytes stepping through residues mod 251 with a prime stride, so the data is no short
    // repeating run and spans several 32768-byte cabinet data blocks.
    for (int i = 0; i < 100000; ++i)
        big.push_back(static_cast<char>((i * 7919) % 251));
    std::string error;
    // The files are 17, 100016 and 32784 bytes: one tiny, one across several blocks and one just
    // over a block.
    ASSERT_TRUE(cabinet::WriteCabinet(
        folder + "t.cab", {{"ex1.wav", wave(1)}, {"ex2.wav", wave(0) + big}, {"ex3.wav", wave(32768)}},
        error))
        << error;
    // Both the writer's cabinet and the built one go through cabextract's test mode.
    for (const std::string& cabinet : {folder + "t.cab", kBuiltCabinet}) {
        SCOPED_TRACE(cabinet);
        // The cabinet path is passed to the shell as $0, so it needs no quoting inside the
        // command; stderr is merged so the output check sees every message.
        testing::PeerProcess check("/bin/sh", {"-c", "exec cabextract -t \"$0\" 2>&1", cabinet});
        std::string output;
        while (const auto line = check.readLine())
            output += *line + "\n";
        EXPECT_EQ(check.wait(), 0) << output;
        EXPECT_THAT(output, ::testing::HasSubstr("All done, no errors."));
    }
    // libmspack, through the unpacker, is the second reader, and the contents must match byte for
    // byte.
    const CabinetOutcome unpacked = ExtractVoiceCabinet(folder + "t.cab", folder + "out/");
    ASSERT_TRUE(unpacked.extracted) << unpacked.problem;
    EXPECT_EQ(readAll(folder + "out/ex1.wav"), wave(1));
    EXPECT_TRUE(readAll(folder + "out/ex2.wav") == wave(0) + big);
    EXPECT_TRUE(readAll(folder + "out/ex3.wav") == wave(32768));
}

}  // namespace
}  // namespace tw
