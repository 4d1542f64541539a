#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "console/health/core/analysis_settings.h"
#include "console/health/core/customiser.h"

namespace tw {

// The customiser wizard, shown modally by the analysis page: one measurement a
// page with its explanation and picture. Finish puts the values on the analysis
// page and saves them as the measurement record; Cancel keeps nothing.
class TFrmCustomiserWiz : public QDialog {
    Q_OBJECT

  public:
    TFrmCustomiserWiz(TAnalysisSettings& analysis, QWidget* parent = nullptr);

    // True once the wizard ended with Finish.
    bool Finished() const { return finished_; }
    const TCustomiser& Customiser() const { return customiser_; }

    QStackedWidget* PCCust() const { return pcCust_; }

  private:
    QWidget* makeStartTab();
    QWidget* makePerfTab();
    QWidget* makeMeasureTab();
    QWidget* makeFinishTab();
    // A page with the whole scene on the left and Right beside it.
    QWidget* besideScene(const char* name, QVBoxLayout* right);
    QFrame* framed(QLabel* picture);
    QFrame* picture(const QString& name, QSize size);

    void btnNextClick();
    void btnBackClick();
    void BtnFinishClick();
    void ShowStep();

    TAnalysisSettings& analysis_;
    TCustomiser customiser_;
    bool finished_ = false;

    QStackedWidget* pcCust_;
    QWidget* tsStart_;
    QWidget* tsPerf_;
    QWidget* tsMeasure_;
    QWidget* tsFinish_;
    QRadioButton* radCheckExisting_;
    QRadioButton* radCalculateSettings_;
    QRadioButton* radCentimetres_;
    QRadioButton* radInches_;
    QCheckBox* chkArmRest_;
    QCheckBox* chkFootRest_;
    QLabel* lblSetUpType_;
    QLabel* lblMeasurementTitle_;
    QLabel* lblMeasurementDescription_;
    QSpinBox* spnValue_;
    QLabel* imgExample_;
    QLabel* lblPage_;
    QLabel* lblViewSettings_;
    QPushButton* btnBack_;
    QPushButton* btnNext_;
    QPushButton* btnFinish_;
};

}  // namespace tw
