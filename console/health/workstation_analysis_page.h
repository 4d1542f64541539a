#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <array>
#include <string>

#include "console/health/core/analysis_settings.h"
#include "console/shell/page_registry.h"
#include "lib/widgets/hyper_label.h"

namespace tw {

// The console's workstation analysis page: the person's measurements, the
// workstation's heights, the analysis of the two, the customiser wizard's start
// and the save of the measurement record.
class TFrmCustomAnal : public TConsolePage, public TAnalysisPage {
    Q_OBJECT

  public:
    // The measurement record lies in the console's data folder.
    TFrmCustomAnal(const PageContext& context, QWidget* parent);

    TAnalysisSettings& Analysis() { return analysis_; }
    // Saves what the page shows as the measurement record (the page's Save
    // button and the console's toolbar Save); a failure is shown as a warning
    // naming the file. True when it was saved.
    bool SaveRecord();
    // The console's toolbar Save.
    void SaveSettings() override { SaveRecord(); }

    QTabWidget* PC() const { return pc_; }
    QSpinBox* Field(TMeasure measure) const { return fields_[static_cast<int>(measure)]; }
    QLabel* ResultLabel(TWorkstationRule rule) const { return results_[static_cast<int>(rule)]; }
    QCheckBox* chkNoArmRest() const { return chkNoArmRest_; }
    QCheckBox* chkNoFootRest() const { return chkNoFootRest_; }

    // The page as the analysis works on it.
    TWorkstationValues Values() const override;
    void SetValues(const TWorkstationValues& values) override;
    void ShowResults(const TWorkstationResults& results) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* makeWizardTab();
    QWidget* makePersonTab();
    QWidget* makeWorkstationTab();
    QWidget* makeAnalysisTab();
    QSpinBox* makeField(TMeasure measure, const char* name);
    QLabel* makeResult(TWorkstationRule rule, const char* name);

    void AdvGlowButton2Click();
    void chkNoArmRestClick(bool ticked);
    void chkNoFootRestClick(bool ticked);
    void ShowPageButtons();
    void warn(const std::string& text);

    TAnalysisSettings analysis_;
    QTabWidget* pc_;
    QWidget* tsAnal_ = nullptr;
    QWidget* tsWork_ = nullptr;
    std::array<QSpinBox*, kMeasureCount> fields_{};
    std::array<QLabel*, kWorkstationRuleCount> results_{};
    QCheckBox* chkNoArmRest_ = nullptr;
    QCheckBox* chkNoFootRest_ = nullptr;
    QLabel* armSupportWorkLabel_ = nullptr;
    QLabel* armSupportAnalLabel_ = nullptr;
    QLabel* footRestLabel_ = nullptr;
    std::array<TVettHyperLabel*, 3> pageButtons_{};
};

}  // namespace tw
