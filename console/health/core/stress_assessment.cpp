/*
 * Holds the seven-page questionnaire and turns a set of ticks into a score and an advice text.
 * TStressAssessment walks the pages: Next and Back store the shown page's ticks, and the Next that
 * leaves page 7 works out the result. StressResultText checks two statements of the outlook page
 * before the score, so either of them replaces the banded text and its note. answers_ is indexed
 * by step_ - 1, so Next, Back and Ticks all rule out the result step before touching it.
 */
#include "console/health/core/stress_assessment.h"

namespace tw {

// The weights add up to 35, the top of StressScore's range. Pages and statements are in the same
// order as TStressAnswers, and kOutlookPage and the statement indices below depend on that order.
const std::array<TStressPage, kStressPages> kStressQuestionnaire = {{
    {"Your Body",
     {{{"Your sleep is disrupted", 1},
       {"Your eating and/or drinking patterns change", 1},
       {"Your heart palpitates", 2}}}},
    {"Your Wellness",
     {{{"You are tired and fatigued for no reason", 1},
       {"You have chest pain or indigestion regularly", 2},
       {"You experience migraine or tension headaches", 2}}}},
    {"Your Habits",
     {{{"You display absenteeism or tardiness for work", 1},
       {"Increased use of coffee, alcohol, tobacco, etc", 1},
       {"You are unusually isolated, withdrawn", 2}}}},
    {"Your Calmness",
     {{{"You feel that you cannot just sit and relax", 1},
       {"You find it increasingly difficult to make decisions", 2},
       {"Your concentration is poor, your mind is elsewhere", 2}}}},
    {"Your Demeanour",
     {{{"You are often very irritable", 1},
       {"Your attitudes are damaging your personal relationships", 2},
       {"You become resentful, indifferent, defiant", 2}}}},
    {"Your Outlook",
     {{{"Life just doesn't feel enjoyable", 2},
       {"You experience feelings of self-loathing", 3},
       {"You have suicidal thoughts", 3}}}},
    {"Your Feelings",
     {{{"You have a poor self image", 2},
       {"You always feel that something needs to be done", 1},
       {"You are never able to get on top of things", 1}}}},
}};

namespace {

// Inclusive upper ends of the bands: a score of 0..4 is low, 5..14 is high, and 15 or more is
// extremely high.
constexpr int kHighestLowScore = 4;
constexpr int kHighestHighScore = 14;
// Page 6 (index 5): statement 2 is self-loathing, statement 3 suicidal thoughts.
constexpr int kOutlookPage = 5;
// Zero-based statement indices within the outlook page.
constexpr int kSelfLoathing = 1;
constexpr int kSuicidalThoughts = 2;

}  // namespace

// Sums the weights of the ticked boxes. For example, ticking statements 1 and 3 of page 1 gives 1
// + 2 = 3.
int StressScore(const TStressAnswers& answers) {
    int score = 0;
    for (int page = 0; page < kStressPages; ++page) {
        for (int statement = 0; statement < kStatementsPerPage; ++statement) {
            if (answers[page][statement]) score += kStressQuestionnaire[page].statements[statement].weight;
        }
    }
    return score;
}

std::string StressResultText(const TStressAnswers& answers) {
    // Suicidal thoughts are checked first, so ticking both outlook statements yields the suicidal
    // text. Either override returns without the score and without the note.
    if (answers[kOutlookPage][kSuicidalThoughts]) return std::string(kStressSuicidalText);
    if (answers[kOutlookPage][kSelfLoathing]) return std::string(kStressSelfLoathingText);
    const int score = StressScore(answers);
    // For example, a score of 5 picks the high text and a score of 15 the extremely high one.
    std::string text(score <= kHighestLowScore    ? kStressLowText
                     : score <= kHighestHighScore ? kStressHighText
                                                  : kStressExtremelyHighText);
    // Each band text ends in a space, and two carriage returns separate it from the note.
    return text + "\r\r" + std::string(kStressNoteText);
}

void TStressAssessment::ClearAnswers() {
    // Value-initialising the array unticks every box, and emptying result_ leaves no stale advice
    // behind.
    answers_ = {};
    result_.clear();
    step_ = 1;
}

bool TStressAssessment::Next(const TPageTicks& shown) {
    if (ShowsResult()) return false;
    // Stores the shown ticks before moving on, so a later Back or Ticks() shows them again.
    answers_[step_ - 1] = shown;
    if (step_ < kStressPages) {
        ++step_;
        return true;
    }
    // From page 7 the result is computed from all stored answers in the same click.
    result_ = StressResultText(answers_);
    step_ = kResultStep;
    return true;
}

void TStressAssessment::Back(const TPageTicks& shown) {
    // Leaving the result stores nothing, because no boxes are shown there. Page 7 still holds the
    // ticks its Next stored.
    if (ShowsResult()) {
        step_ = kStressPages;
        return;
    }
    // On page 1, Back neither moves nor stores the shown ticks.
    if (step_ == 1) return;
    answers_[step_ - 1] = shown;
    --step_;
}

TPageTicks TStressAssessment::Ticks() const {
    // At the result an empty set is returned, because step_ - 1 would index past answers_.
    return ShowsResult() ? TPageTicks{} : answers_[step_ - 1];
}

}  // namespace tw
