#pragma once

#include <functional>
#include <string>

#include "console/health/core/workstation_record.h"
#include "console/health/core/workstation_rules.h"

// The workstation analysis behind its page: the measurement record and its file
// customiser.qcf, the tolerance of the record's unit, and the operations that
// fill, clear, calculate and judge what the page shows.
namespace tw {

// What the analysis works on: the page's check boxes and number fields (which
// hold 0..255) and its six result labels.
class TAnalysisPage {
  public:
    virtual ~TAnalysisPage() = default;
    virtual TWorkstationValues Values() const = 0;
    // The check boxes first, with what ticking them does to their fields, then
    // the lengths.
    virtual void SetValues(const TWorkstationValues& values) = 0;
    virtual void ShowResults(const TWorkstationResults& results) = 0;
};

class TAnalysisSettings {
  public:
    // The record file lies in DataPath (with a trailing '/').
    explicit TAnalysisSettings(std::string dataPath);

    // The half-width of the "OK" band; 0 until a record is shown.
    int Tolerance = 0;
    // The record as last loaded, received from the wizard or saved.
    TMeasureRecord MeasureRecord{};
    // The page the operations read and write; set by the page.
    TAnalysisPage* Page = nullptr;

    std::string RecordFileName() const { return dataPath_ + std::string(kCustomiserFileName); }

    // Copies what the page shows into the record (keeping its unit) and writes
    // it to the file. False with Error naming the file when it could not be
    // written; the stored file is then as it was.
    bool SaveRecord(std::string* error);
    // Reads the record from the file. Missing and refused files leave the record
    // as it was; a refused one is Refused with Error saying why.
    TRecordRead LoadRecord(std::string* error);
    void SetRecord(const TMeasureRecord& record) { MeasureRecord = record; }

    // LoadRecord, then the record on the page, the tolerance of its unit and the
    // results. The record is shown also when the file was refused.
    TRecordRead ShowRecord(std::string* error);
    // The wizard's record: onto the page (no arm support without an arm rest, no
    // foot rest height without a foot rest), the tolerance of its unit, the
    // results, and then saved.
    bool TakeWizardRecord(const TMeasureRecord& record, std::string* error);

    // Both check boxes unticked, the person's measurements and the tolerance of
    // the record's unit; the workstation is left as it is.
    void SetDefaults();
    void CalculateWorkstation();
    // The seven workstation values 0 and both check boxes unticked.
    void ClearWorkstation();
    // The six person measurements 0.
    void ClearPerson();
    void CheckWorkstation();

  private:
    void change(const std::function<void(TWorkstationValues&)>& edit);

    std::string dataPath_;
};

}  // namespace tw
