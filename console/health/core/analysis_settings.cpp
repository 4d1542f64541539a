/*
 * TAnalysisSettings joins the stored measurement record to the page that shows it. Every edit of
 * the page goes through change: it reads the page's values, edits a copy, writes them back and
 * checks the workstation again. Loading and saving go to the record file whether or not a page is
 * set. Page edits and checks do nothing while Page is null.
 */
#include "console/health/core/analysis_settings.h"

#include <utility>

namespace tw {
namespace {

using enum TMeasure;

// The person's measurements that Set Defaults fills in, with their values in
// centimetres and in inches.
struct DefaultMeasure {
    TMeasure measure;
    int centimetres;
    int inches;
};
// The default person's six measurements; SetDefaults uses the centimetre or the inch column by the
// record's unit.
constexpr DefaultMeasure kDefaultPerson[] = {
    {ShoulderToElbow, 34, 14},  {ShoulderToButtock, 58, 24}, {EyeToButtock, 76, 31},
    {ElbowToFingerTip, 45, 18}, {BackToButtock, 21, 9},      {KneeToFoot, 42, 17},
};

}  // namespace

TAnalysisSettings::TAnalysisSettings(std::string dataPath) : dataPath_(std::move(dataPath)) {}

bool TAnalysisSettings::SaveRecord(std::string* error) {
    // The page's values replace the record, but the record's unit is kept. Without a page, the
    // record is written as it stands.
    if (Page != nullptr) MeasureRecord = RecordOfValues(Page->Values(), MeasureRecord[rbUnit]);
    return WriteMeasureRecord(RecordFileName(), MeasureRecord, error);
}

TRecordRead TAnalysisSettings::LoadRecord(std::string* error) {
    return ReadMeasureRecord(RecordFileName(), MeasureRecord, error);
}

TRecordRead TAnalysisSettings::ShowRecord(std::string* error) {
    const TRecordRead read = LoadRecord(error);
    // The record is shown even when the read failed, in which case it is the record as it was
    // before.
    if (Page != nullptr) Page->SetValues(ValuesOfRecord(MeasureRecord));
    Tolerance = ToleranceOfUnit(MeasureRecord[rbUnit]);
    CheckWorkstation();
    return read;
}

bool TAnalysisSettings::TakeWizardRecord(const TMeasureRecord& record, std::string* error) {
    TWorkstationValues values = ValuesOfRecord(record);
    // A ticked "no arm rest" or "no foot rest" shows 0 for that height.
    if (values.noArmRest) values[ArmSupportHeight] = 0;
    if (values.noFootRest) values[FootRestHeight] = 0;
    if (Page != nullptr) Page->SetValues(values);
    // The record stored here is the wizard's own, but SaveRecord then rebuilds it from the page
    // when there is one, so the zeroed heights are what gets written.
    SetRecord(record);
    Tolerance = ToleranceOfUnit(MeasureRecord[rbUnit]);
    CheckWorkstation();
    return SaveRecord(error);
}

void TAnalysisSettings::SetDefaults() {
    // Any unit other than inches counts as centimetres: ShoulderToElbow becomes 34, or 14 in
    // inches.
    const bool centimetres = MeasureRecord[rbUnit] != kUnitInches;
    Tolerance = ToleranceOfUnit(MeasureRecord[rbUnit]);
    change([centimetres](TWorkstationValues& values) {
        values.noArmRest = false;
        values.noFootRest = false;
        for (const DefaultMeasure& measure : kDefaultPerson) {
            values[measure.measure] = centimetres ? measure.centimetres : measure.inches;
        }
    });
}

void TAnalysisSettings::CalculateWorkstation() {
    change([](TWorkstationValues& values) { values = tw::CalculateWorkstation(values); });
}

void TAnalysisSettings::ClearWorkstation() {
    change([](TWorkstationValues& values) {
        values.noArmRest = false;
        values.noFootRest = false;
        // Lengths from kPersonMeasureCount up to kMeasureCount are the workstation's; the person's
        // lengths before them stay.
        for (int i = kPersonMeasureCount; i < kMeasureCount; ++i)
            values.lengths[i] = 0;
    });
}

void TAnalysisSettings::ClearPerson() {
    change([](TWorkstationValues& values) {
        for (int i = 0; i < kPersonMeasureCount; ++i)
            values.lengths[i] = 0;
    });
}

void TAnalysisSettings::CheckWorkstation() {
    // The check judges what the page shows, not MeasureRecord, using the current Tolerance.
    if (Page != nullptr) Page->ShowResults(tw::CheckWorkstation(Page->Values(), Tolerance));
}

void TAnalysisSettings::change(const std::function<void(TWorkstationValues&)>& edit) {
    // Without a page there is nothing to edit, and no results are shown.
    if (Page == nullptr) return;
    TWorkstationValues values = Page->Values();
    edit(values);
    Page->SetValues(values);
    CheckWorkstation();
}

}  // namespace tw
