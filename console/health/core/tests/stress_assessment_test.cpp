/*
 * Tests the stress questionnaire's weights, the score and text for chosen ticks, and the page walk
 * of TStressAssessment. Ticks are written as page and statement numbers counted from 1, and
 * answersOf turns them into answers. banded builds the expected text of a score band followed by
 * its note.
 */
#include "console/health/core/stress_assessment.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <vector>

namespace tw {
namespace {

// Statements by page and number, both counted from 1.
using Ticked = std::vector<std::pair<int, int>>;

TStressAnswers answersOf(const Ticked& ticked) {
    TStressAnswers answers{};
    for (const auto& [page, statement] : ticked)
        answers[page - 1][statement - 1] = true;
    return answers;
}

std::string banded(std::string_view band) {
    return std::string(band) + "\r\r" + std::string(kStressNoteText);
}

// 35 is the largest score StressScore can give.
TEST(StressQuestionnaire, WeightsAddUpTo35) {
    int total = 0;
    for (const TStressPage& page : kStressQuestionnaire) {
        for (const TStressStatement& statement : page.statements)
            total += statement.weight;
    }
    EXPECT_EQ(total, 35);
}

struct ResultCase {
    const char* name;
    Ticked ticked;
    int score;
    std::string text;
};

TEST(StressResult, ScoreBandsAndOverridingTexts) {
    Ticked everything;
    for (int page = 1; page <= kStressPages; ++page) {
        for (int statement = 1; statement <= kStatementsPerPage; ++statement)
            everything.push_back({page, statement});
    }
    // The cases sit on each side of the band edges 4/5 and 14/15. For example, "worth 5" is 2 + 2
    // + 1, and adding page 7's second statement lifts 14 to 15. The outlook cases check that the
    // override wins whatever the score.
    const std::vector<ResultCase> cases = {
        {"nothing ticked", {}, 0, banded(kStressLowText)},
        {"worth 4", {{1, 1}, {1, 3}, {3, 1}}, 4, banded(kStressLowText)},
        {"page 1 alone", {{1, 1}, {1, 2}, {1, 3}}, 4, banded(kStressLowText)},
        {"worth 5", {{1, 3}, {2, 2}, {4, 1}}, 5, banded(kStressHighText)},
        {"worth 14", {{1, 3}, {2, 2}, {2, 3}, {3, 3}, {4, 2}, {4, 3}, {5, 2}}, 14, banded(kStressHighText)},
        {"worth 15",
         {{1, 3}, {2, 2}, {2, 3}, {3, 3}, {4, 2}, {4, 3}, {5, 2}, {7, 2}},
         15,
         banded(kStressExtremelyHighText)},
        {"self-loathing alone", {{6, 2}}, 3, std::string(kStressSelfLoathingText)},
        {"self-loathing with a high score",
         {{6, 2}, {6, 1}, {5, 2}, {2, 2}},
         9,
         std::string(kStressSelfLoathingText)},
        {"suicidal thoughts alone", {{6, 3}}, 3, std::string(kStressSuicidalText)},
        {"suicidal thoughts win over self-loathing", {{6, 2}, {6, 3}}, 6, std::string(kStressSuicidalText)},
        {"everything: 35, suicidal thoughts", everything, 35, std::string(kStressSuicidalText)},
    };
    for (const ResultCase& c : cases) {
        const TStressAnswers answers = answersOf(c.ticked);
        EXPECT_EQ(StressScore(answers), c.score) << c.name;
        EXPECT_EQ(StressResultText(answers), c.text) << c.name;
    }
}

TEST(StressAssessment, NextThroughSevenPagesReachesTheResultInOneClick) {
    TStressAssessment stress;
    stress.ClearAnswers();
    for (int page = 1; page < kStressPages; ++page) {
        EXPECT_EQ(stress.Step(), page);
        // Page 1 ticks statements 1 and 3, worth 1 + 2 = 3, and every later page ticks nothing.
        ASSERT_TRUE(stress.Next({page == 1, false, page == 1}));
    }
    EXPECT_EQ(stress.Step(), kStressPages);
    // Next on page 7 reaches the result directly.
    ASSERT_TRUE(stress.Next({}));
    EXPECT_TRUE(stress.ShowsResult());
    EXPECT_EQ(stress.Result(), banded(kStressLowText));  // page 1's ticks are worth 3
    EXPECT_FALSE(stress.Next({})) << "Next at the result closes the window";
}

TEST(StressAssessment, BackKeepsTheTicksOfThePageLeft) {
    TStressAssessment stress;
    stress.ClearAnswers();
    stress.Next({});
    stress.Next({});
    stress.Back({false, true, false});  // ticked on page 3, then Back
    EXPECT_EQ(stress.Step(), 2);
    // Going forward with page 2's stored ticks shows page 3 with the ticks its Back stored.
    stress.Next(stress.Ticks());
    EXPECT_EQ(stress.Step(), 3);
    EXPECT_EQ(stress.Ticks(), (TPageTicks{false, true, false}));

    stress.Back({});
    stress.Back({});
    EXPECT_EQ(stress.Step(), 1);
    stress.Back({true, true, true});
    EXPECT_EQ(stress.Step(), 1) << "Back on page 1 changes nothing";
    EXPECT_EQ(stress.Ticks(), (TPageTicks{})) << "and stores nothing";
}

TEST(StressAssessment, BackFromTheResultShowsPageSevenAndNextRecomputes) {
    TStressAssessment stress;
    stress.ClearAnswers();
    for (int page = 1; page < kStressPages; ++page)
        stress.Next({});
    stress.Next({true, false, false});
    ASSERT_TRUE(stress.ShowsResult());
    EXPECT_EQ(stress.Result(), banded(kStressLowText));

    // Back from the result stores nothing, and page 7 shows the ticks its Next stored.
    stress.Back({});
    EXPECT_EQ(stress.Step(), kStressPages);
    EXPECT_EQ(stress.Ticks(), (TPageTicks{true, false, false}));
    stress.Back({true, true, true});  // page 7's boxes changed, then Back to page 6
    // Page 6 now ticks both outlook statements. Next on page 7 with its own stored ticks then
    // recomputes the result to the suicidal text.
    stress.Next({false, true, true});
    stress.Next(stress.Ticks());
    EXPECT_EQ(stress.Result(), std::string(kStressSuicidalText));
}

TEST(StressAssessment, ClearAnswersStartsAfresh) {
    TStressAssessment stress;
    // Without ClearAnswers the object starts on page 1, and seven Nexts with every box ticked
    // reach the result.
    for (int page = 1; page <= kStressPages; ++page)
        stress.Next({true, true, true});
    // ClearAnswers goes from the result step back to page 1 with nothing ticked.
    stress.ClearAnswers();
    EXPECT_EQ(stress.Step(), 1);
    EXPECT_EQ(stress.Ticks(), (TPageTicks{}));
    EXPECT_EQ(StressScore(stress.Answers()), 0);
}

}  // namespace
}  // namespace tw
