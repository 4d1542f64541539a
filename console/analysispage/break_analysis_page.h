#pragma once

#include <memory>
#include <string>

#include "console/analysis/break_analysis.h"
#include "console/shell/page_registry.h"

class QChartView;
class QDateEdit;
class QLabel;
class QTabWidget;
class QToolButton;

namespace tw {

class DesktopReportFrontEnd;
class TBreakChart;
class TBreakGrid;
class TPrnPrinter;
class TPrnReport;
class TVettMCComboBox;

// Page 4, Break Analysis: the break statistics of a day, a week or a month as a
// bar chart of totals, a line chart per hour or per day, or a table, for
// micro-pauses, exercise breaks or both; and their printing. The figures are the
// calculator's (TBreakAnal), which reads the period from this page and fills its
// chart and grid.
class TfrmBreakAnalysis : public TConsolePage, public BreakAnalysisForm {
    Q_OBJECT

  public:
    TfrmBreakAnalysis(const PageContext& context, QWidget* parent);
    ~TfrmBreakAnalysis() override;

    bool Calculated() const { return calculated_; }
    bool Initialised() const { return initialised_; }
    TBreakAnal* Anal() const { return anal_.get(); }
    TBreakChart& ChartReport() const { return *chart_; }
    TBreakGrid& GridReport() const { return *grid_; }
    // The report that prints the chart and the table, made at the first print.
    TPrnReport& PWinReport1();

    // The period the figures shown are of (the last that was calculated).
    int Mode() const override { return shown_.mode; }
    TDateTime SelectedDate() const override { return shown_.date; }

    // The handlers of the controls, each run as a user action.
    void cboPeriodChange();
    void cboSelectDayChange();
    void cboSelectMonthChange();
    void btnRefreshClick();
    void btnBarGraphClick();
    void btnLineGraphClick();
    void btnMicropausesClick();
    void btnExercisesClick();
    void pcAnalysisChange();
    void btnPrintClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // A period as the page asks for it and as the title names it.
    struct Period {
        int mode = amDay;
        TDateTime date = 0;
        std::string periodText;  // the item of the period list
        std::string pickedText;  // the picked day or month, for the title
    };

    BreakChartSink& Chart() override;
    BreakGridSink& Grid() override;

    void buildToolbar(QWidget* strip);
    void FormShow();
    void FillMonthList();
    void Recalculate();
    void ShowAnalysis();
    void PrintChart();
    void PrintTable();
    void PWinReport1NewPage(TPrnPrinter& report);
    // Runs a handler as a user action: its failure is shown, not thrown on.
    void act(void (TfrmBreakAnalysis::*handler)());

    QToolButton* btnBarGraph = nullptr;
    QToolButton* btnLineGraph = nullptr;
    QToolButton* btnMicropauses = nullptr;
    QToolButton* btnExercises = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnRefresh = nullptr;
    QLabel* Label2 = nullptr;
    TVettMCComboBox* cboPeriod = nullptr;
    QDateEdit* cboSelectDay = nullptr;
    TVettMCComboBox* cboSelectMonth = nullptr;
    QTabWidget* pcAnalysis = nullptr;
    QWidget* TabSheet6 = nullptr;
    QWidget* tabTable = nullptr;
    QChartView* chartView_ = nullptr;
    TBreakChart* chart_ = nullptr;
    TBreakGrid* grid_ = nullptr;

    std::unique_ptr<DesktopReportFrontEnd> reportFrontEnd_;
    std::unique_ptr<TPrnReport> report_;
    std::unique_ptr<TBreakAnal> anal_;
    bool calculated_ = false;
    bool initialised_ = false;
    Period requested_;  // what the period controls ask for
    Period shown_;      // what the figures are of
};

}  // namespace tw
