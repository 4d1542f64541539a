// What the coach reads at its start: the preferences file that applies, where the
// voice files are installed from and the break's length.
#include "popups/stretchpad/core/coach_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/client_settings.h"
#include "lib/files.h"
#include "lib/variant.h"

namespace tw {
namespace {

// An address is built only from a bare host (a name, IPv4 or bracketed IPv6) and a port from 1 to
// 65535. A path, query, user part, space, empty field or extra text after the port gives the empty
// string.
TEST(InstallBaseUrl, OnlyAPlainHostAndAPortMakeAnAddress) {
    const struct Case {
        std::string host;
        std::string port;
        std::string expected;
    } cases[] = {
        {"127.0.0.1", "8888", "http://127.0.0.1:8888/install/"},
        {"admin.example", "80", "http://admin.example:80/install/"},
        {"[::1]", "8080", "http://[::1]:8080/install/"},
        {"", "8888", ""},
        {"evil.example/x?", "8888", ""},
        {"user@evil.example", "8888", ""},
        {"a b", "8888", ""},
        {"127.0.0.1", "0", ""},
        {"127.0.0.1", "65536", ""},
        {"127.0.0.1", "80/x", ""},
        {"127.0.0.1", "", ""},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.host + ":" + item.port);
        EXPECT_EQ(InstallBaseUrl(item.host, item.port), item.expected);
    }
}

class CoachSetupReading : public ::testing::Test {
  protected:
    // Each test starts from settings loaded with Load(false) and a temporary program folder that
    // exists.
    void SetUp() override {
        settings.Load(false);
        std::filesystem::create_directories(program);
    }
    void writeDocument(const std::string& file, const std::string& elements) const {
        // The elements are wrapped in a Root element and written to the settings' data folder
        // under the given name.
        std::ofstream(settings.DataPath + file) << "<Root>" << elements << "</Root>";
    }
    // Reads the whole setup again on each call, so it sees any WriteValue made before it.
    VoiceSource voiceSource() const { return ReadCoachSetup(settings, program).voiceSource; }
    TQRClientSettings settings;
    const std::string program = GetTempFolder() + "program/";
};

TEST_F(CoachSetupReading, WithoutSettingsTheDefaultsApply) {
    const CoachSetup setup = ReadCoachSetup(settings, program);
    EXPECT_EQ(setup.breakMinutes, 2);
    EXPECT_EQ(setup.pref.MMPictureType, 'P');
    EXPECT_TRUE(setup.pref.Posture);
    EXPECT_EQ(setup.voiceSource.kind, VoiceSource::Kind::Server);
    EXPECT_EQ(setup.voiceSource.cabinet, "http://127.0.0.1:8888/install/ExSounds.cab");
    EXPECT_EQ(setup.voiceSource.where, "the administration server 127.0.0.1:8888");
    EXPECT_EQ(setup.soundsFolder, settings.DataPath + "Sounds/");
    EXPECT_EQ(setup.exerciseIndex, 0);
    // The stored index advances on each read: the first read saw 0, this one sees 1.
    EXPECT_EQ(ReadCoachSetup(settings, program).exerciseIndex, 1);
}

TEST_F(CoachSetupReading, TheUsersOwnFileComesBeforeTheDocument) {
    // These elements are common to both documents below. Only EBRestDuration and what follows it
    // differ.
    const std::string valid =
        "<MPCycleLength>5</MPCycleLength><MPRestDuration>10</MPRestDuration><MPWarningPeriod>15</"
        "MPWarningPeriod><EBCycleLength>30</EBCycleLength><EBWarningPeriod>6</EBWarningPeriod>";
    writeDocument("10207.xml",
                  valid + "<EBRestDuration>3</EBRestDuration><EBReminderStyle>pig</EBReminderStyle>");
    // 10207.xml applies while no UserID is set.
    EXPECT_EQ(ReadCoachSetup(settings, program).breakMinutes, 3);
    EXPECT_EQ(ReadCoachSetup(settings, program).restartStyle, "pig");

    settings.WriteValue("UserID", std::string("{ABC}"));
    // Once UserID is {ABC}, the braces are dropped and 10207-ABC.xml is read instead. The style
    // from the shared file no longer shows.
    writeDocument("10207-ABC.xml",
                  valid + "<EBRestDuration>4</EBRestDuration><MMPictureType>Drawings</MMPictureType>");
    const CoachSetup setup = ReadCoachSetup(settings, program);
    EXPECT_EQ(setup.breakMinutes, 4);
    // MMPictureType keeps its first letter, so Drawings becomes 'D'.
    EXPECT_EQ(setup.pref.MMPictureType, 'D');
    EXPECT_EQ(setup.restartStyle, "");
}

TEST_F(CoachSetupReading, TheInstallServerComesFromTheUserKey) {
    settings.WriteValue("ADMINSVR", std::string("admin.example"));
    settings.WriteValue("ADMINRPTPORT", int32_t{9090});
    EXPECT_EQ(voiceSource().cabinet, "http://admin.example:9090/install/ExSounds.cab");
    EXPECT_EQ(voiceSource().where, "the administration server admin.example:9090");
    // The port is taken whether it is stored as a number or as text.
    settings.WriteValue("ADMINRPTPORT", std::string("9091"));
    EXPECT_EQ(voiceSource().cabinet, "http://admin.example:9091/install/ExSounds.cab");
    settings.WriteValue("ADMINSVR", std::string("admin.example/../x"));
    // A host carrying a path makes the source unusable, and problem quotes both stored values.
    const VoiceSource unusable = voiceSource();
    EXPECT_EQ(unusable.kind, VoiceSource::Kind::Unusable);
    EXPECT_EQ(unusable.cabinet, "");
    EXPECT_EQ(unusable.problem,
              "the settings name the administration server as ADMINSVR \"admin.example/../x\" and "
              "ADMINRPTPORT \"9091\", which is no address");
}

// A standalone installation names no server: the program folder's copy serves,
// unless the settings name a server after all.
TEST_F(CoachSetupReading, WithoutANamedServerTheProgramFoldersCabinetServes) {
    // A file of that name in the program folder, here four bytes, becomes the source.
    std::ofstream(program + "ExSounds.cab") << "MSCF";
    EXPECT_EQ(voiceSource().kind, VoiceSource::Kind::ProgramFolder);
    EXPECT_EQ(voiceSource().cabinet, program + "ExSounds.cab");
    EXPECT_EQ(voiceSource().where, program + "ExSounds.cab");
    // An empty ADMINSVR counts as no server named.
    settings.WriteValue("ADMINSVR", std::string(""));
    EXPECT_EQ(voiceSource().kind, VoiceSource::Kind::ProgramFolder);
    settings.WriteValue("ADMINSVR", std::string("admin.example"));
    EXPECT_EQ(voiceSource().cabinet, "http://admin.example:8888/install/ExSounds.cab");
    // A folder of that name is no cabinet.
    settings.WriteValue("ADMINSVR", std::string(""));
    std::filesystem::remove(program + "ExSounds.cab");
    std::filesystem::create_directory(program + "ExSounds.cab");
    // With a folder in place of the cabinet, the default server is used again.
    EXPECT_EQ(voiceSource().cabinet, "http://127.0.0.1:8888/install/ExSounds.cab");
}

}  // namespace
}  // namespace tw
