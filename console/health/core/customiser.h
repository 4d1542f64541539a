#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/health/core/workstation_record.h"

// The customiser wizard's walk: a start page, the arm-rest and foot-rest page,
// then one page per measurement (the person's six, and when an existing
// workstation is checked its seven, less those the check boxes rule out), then
// the finish page. The answers are a measurement record, always in centimetres.
namespace tw {

// One measurement page of the wizard: steps 1..13 in record order.
struct TCustomiserStep {
    TMeasure measure;
    std::string_view title;
    std::string_view description;
    std::string_view picture;  // the picture's name, "A1".."A6", "B1".."B7"
};
inline constexpr int kFirstMeasureStep = 1;
inline constexpr int kLastMeasureStep = 13;
extern const std::array<TCustomiserStep, kLastMeasureStep> kCustomiserSteps;

inline constexpr std::string_view kCheckExistingText = "Check existing settings";
inline constexpr std::string_view kCalculateNewText = "Calculate new settings";
inline constexpr std::string_view kViewSettingsText =
    "Click Finish       to view the analysis of your work station and check that it's correctly set up to "
    "match your physical measurements.";

enum class TCustomiserTab { Start, Perf, Measure, Finish };

// What the wizard window shows at a step.
struct TCustomiserView {
    TCustomiserTab tab = TCustomiserTab::Start;
    std::string pageText;                      // "Page 3 of 13"
    std::string_view setUpType;                // check or calculate
    const TCustomiserStep* measure = nullptr;  // on a measurement page
    int value = 0;                             // the stored value of that measurement
    bool centimetres = true;                   // the units radio buttons
    bool noArmRest = false;
    bool noFootRest = false;
    bool backEnabled = false;
    bool nextEnabled = true;
};

class TCustomiser {
  public:
    static constexpr int kStartStep = -1;
    static constexpr int kPerfStep = 0;
    static constexpr int kFinishStep = 14;

    TCustomiser() { ResetAnswers(); }

    // Unit centimetres, everything else 0 and unticked.
    void ResetAnswers();
    // One of the start page's radio buttons: a new walk with fresh answers.
    void SetCalculating(bool calculating);

    void GoNext();
    void GoBack();
    // A change of the measurement field: kept for the measurement shown.
    void StoreValue(int value);
    void StoreArmRest(bool noArmRest);
    void StoreFootRest(bool noFootRest);

    int Step() const { return step_; }
    int Count() const { return count_; }
    const TMeasureRecord& Answers() const { return answers_; }
    TCustomiserView View() const;

  private:
    int pathCount() const;
    bool noArmRest() const { return answers_[rbNoArmRest] != 0; }
    bool noFootRest() const { return answers_[rbNoFootRest] != 0; }

    int count_ = 0;
    int step_ = kStartStep;
    int pageNo_ = kStartStep;
    bool calculating_ = false;
    TMeasureRecord answers_{};
};

}  // namespace tw
