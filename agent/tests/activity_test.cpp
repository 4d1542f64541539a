/*
 * Checks how activity scripts parse into active and idle parts with optional lengths, and how the
 * scripted, recorded and always-active sources say whether a span saw input and when input next
 * comes.
 */
#include <gtest/gtest.h>

#include "agent/core/activity_script.h"
#include "agent/core/activity_source.h"

namespace tw {
namespace {

constexpr AgentMillis kSecond = 1000;
constexpr AgentMillis kMinute = 60 * kSecond;

TEST(ActivityScript, Parts) {
    const auto parts = ParseActivityScript("active:5m, idle:20s,Active:1h30m5s,idle");
    ASSERT_TRUE(parts.has_value());
    ASSERT_EQ(parts->size(), 4u);
    EXPECT_TRUE((*parts)[0].active);
    EXPECT_EQ((*parts)[0].length, 5 * kMinute);
    EXPECT_EQ((*parts)[1].length, 20 * kSecond);
    // Units combine within one length: 1h30m5s is 90 minutes plus 5 seconds.
    EXPECT_EQ((*parts)[2].length, 90 * kMinute + 5 * kSecond);
    EXPECT_FALSE((*parts)[3].length.has_value());
}

TEST(ActivityScript, ScriptsThatDoNotRead) {
    // Each script fails with an error: an unknown kind, a missing or unknown unit, a zero length,
    // a lengthless part before the last, a trailing comma or too large a length.
    for (const char* script : {"", "busy:5m", "active:5", "active:5x", "active:0s", "active,idle:5m",
                               "active:5m,", "active:m", "idle:99999999h"}) {
        std::string error;
        EXPECT_FALSE(ParseActivityScript(script, &error).has_value()) << script;
        EXPECT_FALSE(error.empty()) << script;
    }
}

TEST(ScriptedActivity, AnsersByTheScript) {
    ScriptedActivity activity(*ParseActivityScript("active:2m,idle:30s,active:10s,idle"));
    EXPECT_TRUE(activity.activeBetween(0, kSecond));
    EXPECT_TRUE(activity.activeBetween(119 * kSecond, 120 * kSecond));
    // Parts cover 0 to 120s active, 120 to 150s idle, then 150 to 160s active, and a span excludes
    // its end, so 120 to 150s meets only idle while 121 to 151s reaches 150.
    EXPECT_FALSE(activity.activeBetween(120 * kSecond, 150 * kSecond));
    EXPECT_TRUE(activity.activeBetween(121 * kSecond, 151 * kSecond));
    EXPECT_FALSE(activity.activeBetween(160 * kSecond, 100 * kMinute));
    // From inside an idle part the answer is that part's end; inside an active part it is the
    // asked time; the final lengthless idle part has no next.
    EXPECT_EQ(activity.nextActive(125 * kSecond), 150 * kSecond);
    EXPECT_EQ(activity.nextActive(155 * kSecond), 155 * kSecond);
    EXPECT_FALSE(activity.nextActive(160 * kSecond).has_value());
    // No kind of input counts: the script is never active.
    activity.setKinds(ActivityKinds{false, false, false, false});
    EXPECT_FALSE(activity.activeBetween(0, kSecond));
    EXPECT_FALSE(activity.nextActive(0).has_value());
}

TEST(ScriptedActivity, AScriptWithAllLengthsStartsOver) {
    ScriptedActivity activity(*ParseActivityScript("idle:50m,active:10m"));
    // With every part timed the script repeats each hour, so 60 to 110 minutes is the second
    // round's idle part.
    EXPECT_FALSE(activity.activeBetween(60 * kMinute, 110 * kMinute));
    EXPECT_TRUE(activity.activeBetween(60 * kMinute, 111 * kMinute));
    EXPECT_EQ(activity.nextActive(61 * kMinute), 110 * kMinute);
    EXPECT_EQ(activity.nextActive(115 * kMinute), 115 * kMinute);
}

TEST(RecordedActivity, CountsTheSecondsWithInput) {
    RecordedActivity activity;
    activity.note(1500);
    activity.note(1700);
    activity.note(4200);
    // Notes at 1500, 1700 and 4200 ms mark seconds 1 and 4; inputWaiting(t) holds while a note at
    // or after t exists, true for 4000 but false for 5000.
    EXPECT_TRUE(activity.inputWaiting(0));
    EXPECT_TRUE(activity.activeBetween(1000, 2000));
    EXPECT_FALSE(activity.activeBetween(2000, 4000));
    EXPECT_TRUE(activity.inputWaiting(4000));
    EXPECT_FALSE(activity.inputWaiting(5000));
    EXPECT_TRUE(activity.activeBetween(4000, 5000));
    // Input noted late for an earlier second still counts for it.
    activity.note(6100);
    activity.note(5100);
    EXPECT_TRUE(activity.activeBetween(5000, 6000));
    EXPECT_TRUE(activity.activeBetween(6000, 7000));
}

TEST(AlwaysActive, CountsEverySecondWhileAnyKindCounts) {
    AlwaysActive activity;
    EXPECT_TRUE(activity.activeBetween(0, 1000));
    activity.setKinds(ActivityKinds{false, false, false, false});
    EXPECT_FALSE(activity.activeBetween(0, 1000));
}

}  // namespace
}  // namespace tw
