/*
 * Checks ParseAgentOptions and ParseStartTime: the plain run with no words, the suspend, resume
 * and help commands, a simulation with its activity script and start time, and command lines that
 * must be refused with an error text.
 */
#include "agent/agent_options.h"

#include <gtest/gtest.h>

#include "lib/date_text.h"

namespace tw {
namespace {

// Wraps ParseAgentOptions with an optional error out-parameter; tests that check the message pass
// one, the others leave it null.
std::optional<AgentOptions> parse(std::vector<std::string> words, std::string* error = nullptr) {
    return ParseAgentOptions(words, error);
}

TEST(AgentOptions, NoArgumentsRunsTheAgent) {
    const auto options = parse({});
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->action, AgentOptions::Action::Run);
    // A plain run leaves speed, script and start time all unset.
    EXPECT_FALSE(options->speed || options->script || options->startTime);
}

TEST(AgentOptions, Commands) {
    EXPECT_EQ(parse({"--suspend", "90"})->suspendMinutes, 90);
    EXPECT_EQ(parse({"--suspend", "90"})->action, AgentOptions::Action::Suspend);
    EXPECT_EQ(parse({"--resume"})->action, AgentOptions::Action::Resume);
    EXPECT_EQ(parse({"--help"})->action, AgentOptions::Action::Help);
}

TEST(AgentOptions, Simulation) {
    const auto options =
        parse({"--simulate", "120", "--activity", "active:5m,idle", "--start-time", "2024-01-31T23:50"});
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->speed, 120.0);
    // The script "active:5m,idle" reads as two steps, one per comma-separated part.
    EXPECT_EQ(options->script->size(), 2u);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", *options->startTime), "2024-01-31 23:50:00");
}

TEST(AgentOptions, WrongCommandLines) {
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"--suspend"},
             {"--suspend", "0"},
             {"--suspend", "10081"},
             {"--suspend", "ten"},
             {"--simulate", "0.5"},
             {"--simulate"},
             {"--activity", "busy"},
             {"--activity"},
             {"--start-time", "2024-02-30"},
             {"--start-time", "2024-01-31"},  // without a simulation
             {"/d"},
             {"--suspend", "5", "--resume"},  // contradictory
             {"--resume", "--suspend", "5"},
             {"--resume", "--resume"},
             {"--suspend", "5", "--simulate", "10"},  // a command with a simulation
         }) {
        std::string error;
        // Each refused line must also fill the error text; words[0] names the case on failure.
        EXPECT_FALSE(parse(words, &error).has_value()) << words[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(AgentOptions, StartTimes) {
    const struct {
        const char* text;
        const char* read;
    } cases[] = {
        {"2024-01-31", "2024-01-31 00:00:00"},
        {"2024-01-31T23:50", "2024-01-31 23:50:00"},
        {"2024-01-31 23:50:30", "2024-01-31 23:50:30"},
        {"2024-1-31", "2024-01-31 00:00:00"},
    };
    // A date alone reads as midnight, the time may follow a T or a space, seconds are optional and
    // a one-digit month is accepted.
    for (const auto& c : cases) {
        const auto time = ParseStartTime(c.text);
        ASSERT_TRUE(time.has_value()) << c.text;
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", *time), c.read);
    }
    // Refused: empty text, an hour of 25, trailing characters, a dotted day-first date and a
    // separator letter other than T.
    for (const char* wrong : {"", "2024-01-31T25:00", "2024-01-31T23:50x", "31.01.2024", "2024-01-31X23:50"})
        EXPECT_FALSE(ParseStartTime(wrong).has_value()) << wrong;
}

}  // namespace
}  // namespace tw
