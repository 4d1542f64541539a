#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The stress self-test: seven pages of three weighted statements, the score of
// the ticked ones and the advice for it. Nothing of it is stored or sent.
namespace tw {

inline constexpr int kStressPages = 7;
inline constexpr int kStatementsPerPage = 3;

struct TStressStatement {
    std::string_view text;
    int weight;
};

struct TStressPage {
    std::string_view title;
    std::array<TStressStatement, kStatementsPerPage> statements;
};

// The questionnaire, page 1 first.
extern const std::array<TStressPage, kStressPages> kStressQuestionnaire;

inline constexpr std::string_view kStressLowText =
    "You have a low score and are possibly not suffering from stress. ";
inline constexpr std::string_view kStressHighText =
    "You have a high score. It is recommended that you seek help to reduce your stress levels. ";
inline constexpr std::string_view kStressExtremelyHighText =
    "You have an extremely high score. You are urged seek professional help as soon as possible to reduce "
    "your stress levels. ";
inline constexpr std::string_view kStressNoteText =
    "Note that everyone has a different stress threshold. This test is an indicator only.";
inline constexpr std::string_view kStressSelfLoathingText =
    "Feelings of self-loathing are difficult to combat on your own. You are urged seek professional help as "
    "soon as possible. Talk to your doctor.";
inline constexpr std::string_view kStressSuicidalText =
    "Suicidal thoughts are difficult to combat on your own. You are urged seek professional help as soon as "
    "possible. Talk to your doctor.";

using TPageTicks = std::array<bool, kStatementsPerPage>;
using TStressAnswers = std::array<TPageTicks, kStressPages>;

// The sum of the weights of the ticked statements, 0..35.
int StressScore(const TStressAnswers& answers);
// The advice for the answers: the band of the score followed by two carriage
// returns and the note, unless a statement of the sixth page overrides it all.
std::string StressResultText(const TStressAnswers& answers);

// Where the questionnaire window stands and what the user ticked so far. The
// window shows page Step (1..7) with Ticks() or, at step 9, the result.
class TStressAssessment {
  public:
    static constexpr uint16_t kResultStep = 9;

    // Every box unticked, page 1.
    void ClearAnswers();

    // Next with the page's boxes as they stand: the ticks are kept and the next
    // page follows; from page 7 the result is worked out at once. False at the
    // result, where Next closes the window.
    bool Next(const TPageTicks& shown);
    // Back with the page's boxes as they stand: one page down, from the result
    // to page 7 (whose ticks were stored by the Next that left it).
    void Back(const TPageTicks& shown);

    uint16_t Step() const { return step_; }
    bool ShowsResult() const { return step_ == kResultStep; }
    // The ticks stored for the page shown (none at the result).
    TPageTicks Ticks() const;
    const TStressAnswers& Answers() const { return answers_; }
    const std::string& Result() const { return result_; }

  private:
    uint16_t step_ = 1;
    TStressAnswers answers_{};
    std::string result_;
};

}  // namespace tw
