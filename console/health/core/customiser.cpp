/*
 * TCustomiser tracks the wizard by step number: -1 is the start page, 0 the arm-rest and foot-rest
 * page, 1 to 13 the measurement pages, and 14 the finish page. Beside the step it keeps a page
 * number, a page count and the answers record. GoNext and GoBack move the step, skip pages that a
 * ticked check box rules out, and recompute the count. View turns this state into the tab, texts
 * and buttons the window shows.
 */
#include "console/health/core/customiser.h"

namespace tw {

// Entries are in step order, so step N uses entry N-1: step 8 is ArmSupportHeight and step 10 is
// FootRestHeight.
const std::array<TCustomiserStep, kLastMeasureStep> kCustomiserSteps = {{
    {TMeasure::ShoulderToElbow,
     "Shoulder to elbow:", "Measure from your elbow tip to the top of your shoulder.", "A1"},
    {TMeasure::ElbowToFingerTip,
     "Elbow to fingertip:", "Measure from your elbow tip to the tip of your fingers.", "A2"},
    {TMeasure::ShoulderToButtock, "Shoulder to buttock:",
     "While seated upright, measure from the top of the seat pan to the top of your shoulder.", "A3"},
    {TMeasure::EyeToButtock, "Eye to buttock:",
     "While seated upright, measure from the top of the seat pan to your eye level.", "A4"},
    {TMeasure::BackToButtock, "Back to buttock:",
     "While seated upright, measure from the top of the seat pan to the small of your back (your belt-line).",
     "A5"},
    {TMeasure::KneeToFoot,
     "Knee to foot:", "Measure from the back of your knee to the underside of your heel.", "A6"},
    {TMeasure::BackSupportHeight,
     "Back support height:", "Measure from the centre of the back support to the floor.", "B1"},
    {TMeasure::ArmSupportHeight,
     "Arm support height:", "Measure from the top of the arm support (if present) to the floor.", "B2"},
    {TMeasure::PanHeight, "Pan height:", "Measure from the top of the seat pan to the floor.", "B3"},
    {TMeasure::FootRestHeight, "Foot rest height:", "Measure from the top of the foot rest to the floor.",
     "B4"},
    {TMeasure::MonitorHeight, "Monitor height:", "Measure from the top of the monitor screen to the floor.",
     "B5"},
    {TMeasure::KeyboardHeight, "Keyboard height:", "Measure from the top of the keys to the floor.", "B6"},
    {TMeasure::DistanceFromChair,
     "Distance from chair:", "Measure from the back support to the front of the keyboard.", "B7"},
}};

namespace {

constexpr int kPersonPages = 6;
constexpr int kWorkstationPages = 13;
// The steps the check boxes skip, and the last person step of the calculating walk.
constexpr int kArmSupportStep = 8;
constexpr int kFootRestStep = 10;
constexpr int kLastPersonStep = 6;

}  // namespace

void TCustomiser::ResetAnswers() {
    answers_ = {};
    // Switching to inches is done through answers_[rbUnit]; every other answer starts at 0.
    answers_[rbUnit] = kUnitCentimetres;
}

void TCustomiser::SetCalculating(bool calculating) {
    calculating_ = calculating;
    // Changing mode throws the previous answers away.
    ResetAnswers();
}

int TCustomiser::pathCount() const {
    if (calculating_) return kPersonPages;
    // The calculating walk counts only the person's six pages. Otherwise the thirteen pages lose
    // one per ticked box: with both ticked, 13 - 1 - 1 = 11.
    return kWorkstationPages - (noArmRest() ? 1 : 0) - (noFootRest() ? 1 : 0);
}

void TCustomiser::GoNext() {
    // The count is taken again on each move, so ticking a box changes the page total shown next.
    count_ = pathCount();
    // The step stops at 14: from 13 it moves to the finish page and stays there.
    if (step_ <= kLastMeasureStep) ++step_;
    if (count_ >= pageNo_) ++pageNo_;
    // In the calculating walk, Next on step 6 goes straight to the finish page (14).
    if (calculating_ && step_ == kLastPersonStep + 1) step_ = kFinishStep;
    // Going forward, step 8 becomes 9 and step 10 becomes 11 when their box is ticked.
    if (step_ == kArmSupportStep && noArmRest()) step_ = kArmSupportStep + 1;
    if (step_ == kFootRestStep && noFootRest()) step_ = kFootRestStep + 1;
}

void TCustomiser::GoBack() {
    count_ = pathCount();
    // Back is not offered on the start page.
    if (step_ == kStartStep) return;
    --step_;
    if (pageNo_ >= kStartStep) --pageNo_;
    // Back from the finish page in the calculating walk lands on step 6, not on 13.
    if (calculating_ && step_ > kLastPersonStep + 1) step_ = kLastPersonStep;
    // Going back, steps 8 and 10 are skipped the other way, to 7 and 9.
    if (step_ == kArmSupportStep && noArmRest()) step_ = kArmSupportStep - 1;
    if (step_ == kFootRestStep && noFootRest()) step_ = kFootRestStep - 1;
}

void TCustomiser::StoreValue(int value) {
    if (step_ < kFirstMeasureStep || step_ > kLastMeasureStep) return;
    // Only the low byte is kept, so 300 is stored as 44. Step 1 writes to rbFirstMeasure.
    answers_[rbFirstMeasure + step_ - kFirstMeasureStep] = static_cast<uint8_t>(value & 0xFF);
}

void TCustomiser::StoreArmRest(bool noArmRest) {
    answers_[rbNoArmRest] = noArmRest ? 1 : 0;
}

void TCustomiser::StoreFootRest(bool noFootRest) {
    answers_[rbNoFootRest] = noFootRest ? 1 : 0;
}

TCustomiserView TCustomiser::View() const {
    TCustomiserView view;
    // For example "Page 3 of 13". The count is the one taken at the last move.
    view.pageText = "Page " + std::to_string(pageNo_) + " of " + std::to_string(count_);
    view.setUpType = calculating_ ? kCalculateNewText : kCheckExistingText;
    view.centimetres = answers_[rbUnit] != kUnitInches;
    view.noArmRest = noArmRest();
    view.noFootRest = noFootRest();
    view.backEnabled = step_ != kStartStep;
    view.nextEnabled = !(calculating_ ? step_ == kLastPersonStep + 1 : step_ == kFinishStep);
    if (step_ == kStartStep) {
        view.tab = TCustomiserTab::Start;
    } else if (step_ == kPerfStep) {
        view.tab = TCustomiserTab::Perf;
    } else if (step_ == kFinishStep || (calculating_ && step_ == kLastPersonStep + 1)) {
        view.tab = TCustomiserTab::Finish;
    } else {
        view.tab = TCustomiserTab::Measure;
        // The pointer points into the static step table, so it stays valid after View returns.
        view.measure = &kCustomiserSteps[step_ - kFirstMeasureStep];
        view.value = answers_[rbFirstMeasure + step_ - kFirstMeasureStep];
    }
    return view;
}

}  // namespace tw
