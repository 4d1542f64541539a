// What the coach reads at its start: the preferences file that applies, the install
// server's address and the break's length.
#include "popups/stretchpad/core/coach_setup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "lib/client_settings.h"
#include "lib/variant.h"

namespace tw {
namespace {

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
    void SetUp() override { settings.Load(false); }
    void writeDocument(const std::string& file, const std::string& elements) const {
        std::ofstream(settings.DataPath + file) << "<Root>" << elements << "</Root>";
    }
    TQRClientSettings settings;
};

TEST_F(CoachSetupReading, WithoutSettingsTheDefaultsApply) {
    const CoachSetup setup = ReadCoachSetup(settings);
    EXPECT_EQ(setup.breakMinutes, 2);
    EXPECT_EQ(setup.pref.MMPictureType, 'P');
    EXPECT_TRUE(setup.pref.Posture);
    EXPECT_EQ(setup.installBaseUrl, "http://127.0.0.1:8888/install/");
    EXPECT_EQ(setup.soundsFolder, settings.DataPath + "Sounds/");
    EXPECT_EQ(setup.exerciseIndex, 0);
    EXPECT_EQ(ReadCoachSetup(settings).exerciseIndex, 1);
}

TEST_F(CoachSetupReading, TheUsersOwnFileComesBeforeTheDocument) {
    const std::string valid =
        "<MPCycleLength>5</MPCycleLength><MPRestDuration>10</MPRestDuration><MPWarningPeriod>15</"
        "MPWarningPeriod><EBCycleLength>30</EBCycleLength><EBWarningPeriod>6</EBWarningPeriod>";
    writeDocument("10207.xml",
                  valid + "<EBRestDuration>3</EBRestDuration><EBReminderStyle>pig</EBReminderStyle>");
    EXPECT_EQ(ReadCoachSetup(settings).breakMinutes, 3);
    EXPECT_EQ(ReadCoachSetup(settings).restartStyle, "pig");

    settings.WriteValue("UserID", std::string("{ABC}"));
    writeDocument("10207-ABC.xml",
                  valid + "<EBRestDuration>4</EBRestDuration><MMPictureType>Drawings</MMPictureType>");
    const CoachSetup setup = ReadCoachSetup(settings);
    EXPECT_EQ(setup.breakMinutes, 4);
    EXPECT_EQ(setup.pref.MMPictureType, 'D');
    EXPECT_EQ(setup.restartStyle, "");
}

TEST_F(CoachSetupReading, TheInstallServerComesFromTheUserKey) {
    settings.WriteValue("ADMINSVR", std::string("admin.example"));
    settings.WriteValue("ADMINRPTPORT", int32_t{9090});
    EXPECT_EQ(ReadCoachSetup(settings).installBaseUrl, "http://admin.example:9090/install/");
    settings.WriteValue("ADMINRPTPORT", std::string("9091"));
    EXPECT_EQ(ReadCoachSetup(settings).installBaseUrl, "http://admin.example:9091/install/");
    settings.WriteValue("ADMINSVR", std::string("admin.example/../x"));
    EXPECT_EQ(ReadCoachSetup(settings).installBaseUrl, "");
}

}  // namespace
}  // namespace tw
