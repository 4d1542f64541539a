#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <array>

#include "console/health/core/stress_assessment.h"

namespace tw {

// The stress questionnaire, shown modally: seven pages of three statements,
// then the result. Closing it by any means forgets every answer.
class TfrmStress : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmStress(QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void bitbtnNextClick();
    void bitbtnBackClick();
    void ShowStressPage(int page);
    void ClearAnswers();
    TPageTicks shownTicks() const;
    void showResult();

    TStressAssessment stress_;
    QStackedWidget* pnlFirst_;
    QWidget* pnlStress_;
    QWidget* pnlResult_;
    QLabel* lblTitle_;
    std::array<QCheckBox*, kStatementsPerPage> cbxResponse_;
    QLabel* lblResult_;
    QPushButton* bitbtnBack_;
    QPushButton* bitbtnNext_;
};

}  // namespace tw
