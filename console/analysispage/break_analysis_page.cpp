/*
 * This is the Break Analysis page: a strip of toolbar buttons and period pickers above two tabs,
 * one holding a chart and the other a grid. Every button, picker and tab signal runs its handler
 * through act. Picker handlers record the wanted period in requested_, and Recalculate moves it
 * into shown_ and asks the TBreakAnal calculator, which is given the page itself. ShowAnalysis
 * then fills either the grid, or the bar or line chart, depending on the open tab and the pressed
 * buttons. FormShow must run before any of this, because it creates the calculator and fills the
 * pickers. Printing goes through a report made on first use, in landscape for the chart and
 * portrait for the table.
 */
#include "console/analysispage/break_analysis_page.h"

#include <QChartView>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "console/analysis/analysis_choices.h"
#include "console/analysispage/analysis_icons.h"
#include "console/analysispage/break_chart.h"
#include "console/analysispage/break_grid.h"
#include "lib/action_errors.h"
#include "lib/date_text.h"
#include "lib/dates.h"
#include "lib/widgets/multi_column_controls.h"
#include "lib/widgets/qt_convert.h"
#include "lib/widgets/user_action.h"
#include "print/desktop/desktop_report_front_end.h"
#include "print/desktop/qt_printer_link.h"
#include "print/report/core/prn_report.h"

namespace tw {
namespace {

constexpr int kStripHeight = 30;
constexpr int kGlyphPixels = 20;
constexpr int kListChars = 15;  // "Selected Month", "September 2026"

// The bar must already have its layout, because the button is added to it here.
QToolButton* toolButton(QWidget* bar, const char* name, AnalysisGlyph glyph, const QString& hint,
                        bool checkable, bool down) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(AnalysisIcon(glyph));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    button->setChecked(down);
    button->setIconSize(QSize(kGlyphPixels, kGlyphPixels));
    bar->layout()->addWidget(button);
    return button;
}

// The same holds here: the bar needs its layout first.
void addSeparator(QWidget* bar) {
    auto* line = new QFrame(bar);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    bar->layout()->addWidget(line);
}

QDate toQDate(TDateTime date) {
    return fromDateTime(date).date();
}

// DateOf keeps only the day, so the picked date is always midnight.
TDateTime fromQDate(const QDate& date) {
    return DateOf(toDateTime(date.startOfDay()));
}

// Columns an inch wide: the hour or day and the kind from the left, the counts
// from the right. The last is a little wider, for its bold "Natural Break" is
// wider than an inch in this desktop's sans type and would run into "Ignored".
constexpr const char* kTableFormat = "<1|<1|>1|>1|>1.2";
// A row in bold (the report's own row prefix).
constexpr const char* kBoldRow = "\"B\"";

// Runs Body between BeginReport and EndDoc; a run that fails half-way is dropped
// rather than left open.
template <class Body>
void runReport(TPrnReport& report, Body body) {
    report.BeginReport();
    try {
        body();
    } catch (...) {
        // A failed run is stopped rather than ended, and the same exception goes on to the caller.
        report.StopReport();
        throw;
    }
    report.EndDoc();
}

}  // namespace

TfrmBreakAnalysis::TfrmBreakAnalysis(const PageContext& context, QWidget* parent)
    : TConsolePage(context, parent) {
    setObjectName(QStringLiteral("frmBreakAnalysis"));
    // Without auto-fill the white Window colour would not be painted behind the page.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Panel1"));
    strip->setFixedHeight(kStripHeight);
    buildToolbar(strip);

    pcAnalysis = new QTabWidget(this);
    pcAnalysis->setObjectName(QStringLiteral("pcAnalysis"));
    TabSheet6 = new QWidget(pcAnalysis);
    TabSheet6->setObjectName(QStringLiteral("TabSheet6"));
    // The chart has no parent; the chart view takes it over.
    chart_ = new TBreakChart();
    chartView_ = new QChartView(chart_, TabSheet6);
    chartView_->setObjectName(QStringLiteral("chtReportView"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setFrameShape(QFrame::NoFrame);
    auto* graphLayout = new QVBoxLayout(TabSheet6);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    graphLayout->addWidget(chartView_);
    pcAnalysis->addTab(TabSheet6, tr("&Graph"));

    tabTable = new QWidget(pcAnalysis);
    tabTable->setObjectName(QStringLiteral("tabTable"));
    grid_ = new TBreakGrid(tabTable);
    auto* tableLayout = new QVBoxLayout(tabTable);
    tableLayout->setContentsMargins(4, 4, 4, 4);
    tableLayout->addWidget(grid_);
    pcAnalysis->addTab(tabTable, tr("Table"));
    // Changing tabs redraws through ShowAnalysis, which fills the grid or the chart for the tab
    // now shown.
    connect(pcAnalysis, &QTabWidget::currentChanged, this,
            [this] { act(&TfrmBreakAnalysis::pcAnalysisChange); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(strip);
    layout->addWidget(pcAnalysis, 1);
}

TfrmBreakAnalysis::~TfrmBreakAnalysis() = default;

void TfrmBreakAnalysis::buildToolbar(QWidget* strip) {
    // A row of buttons that never folds any away: the page is narrow.
    auto* bar = new QWidget(strip);
    bar->setObjectName(QStringLiteral("AdvToolBar1"));
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    // The page starts on the bar graph with both kinds of break chosen.
    btnBarGraph = toolButton(bar, "btnBarGraph", AnalysisGlyph::BarGraph, tr("Bar Graph"), true, true);
    btnLineGraph = toolButton(bar, "btnLineGraph", AnalysisGlyph::LineGraph, tr("Line Graph"), true, false);
    addSeparator(bar);
    btnMicropauses =
        toolButton(bar, "btnMicropauses", AnalysisGlyph::Micropauses, tr("Micropauses"), true, true);
    btnExercises =
        toolButton(bar, "btnExercises", AnalysisGlyph::Exercises, tr("Exercise Breaks"), true, true);
    addSeparator(bar);
    btnPrint = toolButton(bar, "btnPrint", AnalysisGlyph::Print, tr("Print"), false, false);
    btnRefresh = toolButton(bar, "btnRefresh", AnalysisGlyph::Refresh, tr("Refresh"), false, false);

    const std::pair<QToolButton*, void (TfrmBreakAnalysis::*)()> handlers[] = {
        {btnBarGraph, &TfrmBreakAnalysis::btnBarGraphClick},
        {btnLineGraph, &TfrmBreakAnalysis::btnLineGraphClick},
        {btnMicropauses, &TfrmBreakAnalysis::btnMicropausesClick},
        {btnExercises, &TfrmBreakAnalysis::btnExercisesClick},
        {btnPrint, &TfrmBreakAnalysis::btnPrintClick},
        {btnRefresh, &TfrmBreakAnalysis::btnRefreshClick},
    };
    for (const auto& [button, handler] : handlers)
        connect(button, &QToolButton::clicked, this, [this, handler = handler] { act(handler); });

    Label2 = new QLabel(tr("Period:"), strip);
    Label2->setObjectName(QStringLiteral("Label2"));
    cboPeriod = new TVettMCComboBox(strip);
    cboPeriod->setObjectName(QStringLiteral("cboPeriod"));
    cboPeriod->SetMultiColumn(true);  // our own drawing, one column
    // Wide enough for the longest period and month names, and no wider: the month
    // items carry their values too, which would otherwise size the lists.
    cboPeriod->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboPeriod->setMinimumContentsLength(kListChars);
    cboSelectDay = new QDateEdit(strip);
    cboSelectDay->setObjectName(QStringLiteral("cboSelectDay"));
    cboSelectDay->setCalendarPopup(true);
    cboSelectDay->hide();
    // The month list shares the day picker's place; only one of them shows.
    cboSelectMonth = new TVettMCComboBox(strip);
    cboSelectMonth->setObjectName(QStringLiteral("cboSelectMonth"));
    cboSelectMonth->SetMultiColumn(true);
    // The month handlers parse Value() with MonthOfValue, which accepts the year-month part of
    // items such as "March 2024|2024-3".
    cboSelectMonth->SetMultiValueColumn(2);
    cboSelectMonth->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboSelectMonth->setMinimumContentsLength(kListChars);
    cboSelectMonth->hide();
    // The period list decides which picker shows. The two pickers then change only the date and
    // the picked text.
    connect(cboPeriod, &QComboBox::currentIndexChanged, this,
            [this] { act(&TfrmBreakAnalysis::cboPeriodChange); });
    connect(cboSelectDay, &QDateEdit::dateChanged, this,
            [this] { act(&TfrmBreakAnalysis::cboSelectDayChange); });
    connect(cboSelectMonth, &QComboBox::currentIndexChanged, this,
            [this] { act(&TfrmBreakAnalysis::cboSelectMonthChange); });

    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(2, 0, 6, 0);
    layout->setSpacing(6);
    layout->addWidget(bar);
    layout->addSpacing(4);
    layout->addWidget(Label2);
    layout->addWidget(cboPeriod);
    layout->addWidget(cboSelectDay);
    layout->addWidget(cboSelectMonth);
    layout->addStretch(1);
}

// Each handler runs inside RunUserAction, so the EActionFailed that Recalculate throws is raised
// within it.
void TfrmBreakAnalysis::act(void (TfrmBreakAnalysis::*handler)()) {
    RunUserAction(this, [this, handler] { (this->*handler)(); });
}

BreakChartSink& TfrmBreakAnalysis::Chart() {
    return *chart_;
}

BreakGridSink& TfrmBreakAnalysis::Grid() {
    return *grid_;
}

void TfrmBreakAnalysis::showEvent(QShowEvent* event) {
    TConsolePage::showEvent(event);
    // Only shows the application makes itself run FormShow; spontaneous ones from the window
    // system do not.
    if (!event->spontaneous()) act(&TfrmBreakAnalysis::FormShow);
}

void TfrmBreakAnalysis::FormShow() {
    chart_->setTitle(QString());
    // The title is cleared on every show, but the grid, pickers and calculator are set up only
    // once.
    if (initialised_) return;
    const char* const headers[] = {"Hour", "Type", "Recommended", "Ignored", "Natural"};
    for (int column = 0; column < TBreakGrid::kColumns; ++column)
        grid_->SetCell(column, 0, headers[column]);
    {
        // The pickers are filled with their signals blocked, so no handler reaches Recalculate
        // before anal_ exists.
        const QSignalBlocker periodQuiet(cboPeriod);
        const QSignalBlocker dayQuiet(cboSelectDay);
        for (const PeriodChoice& choice : kPeriodChoices)
            cboPeriod->addItem(toQString(choice.text));
        cboSelectDay->setDate(toQDate(Now()));
        FillMonthList();
    }
    ConsoleContext& console = Context().console;
    // The data path is read at each calculation, through a reference to the console context.
    anal_ = std::make_unique<TBreakAnal>(*this, [&console] { return console.DataPath(); });
    initialised_ = true;
    {
        const QSignalBlocker periodQuiet(cboPeriod);
        cboPeriod->setCurrentIndex(0);
    }
    // The blocked setCurrentIndex fires no signal, so the first calculation is started here
    // directly.
    cboPeriodChange();
}

// The list is rebuilt from today, with the current month first and chosen.
void TfrmBreakAnalysis::FillMonthList() {
    const QSignalBlocker quiet(cboSelectMonth);
    cboSelectMonth->clear();
    for (const std::string& item : MonthListItems(Now()))
        cboSelectMonth->addItem(toQString(item));
    cboSelectMonth->setCurrentIndex(0);
}

// Both pickers are hidden first and only the chosen one is shown again. An unknown text leaves
// both hidden and nothing recalculated.
void TfrmBreakAnalysis::cboPeriodChange() {
    cboSelectDay->hide();
    cboSelectMonth->hide();
    const PeriodChoice* choice = FindPeriodChoice(cboPeriod->Text());
    if (choice == nullptr) return;
    requested_.mode = choice->mode;
    requested_.periodText = std::string(choice->text);
    requested_.pickedText.clear();
    switch (choice->picker) {
        case PeriodPicker::None:
            requested_.date = Now();
            break;
        case PeriodPicker::Day:
            cboSelectDay->show();
            requested_.date = fromQDate(cboSelectDay->date());
            requested_.pickedText = FormatDateTime(DefaultFormatSettings().ShortDateFormat, requested_.date);
            break;
        // For example, choosing "March 2024" under "Selected Month" gives the first of March and
        // the title "Exercise Breaks  for Selected Month March 2024".
        case PeriodPicker::Month:
            cboSelectMonth->show();
            // A value that does not parse falls back to the start of the current month.
            requested_.date = MonthOfValue(cboSelectMonth->Value()).value_or(StartOfMonth(Now()));
            requested_.pickedText = cboSelectMonth->Text();
            break;
    }
    Recalculate();
}

void TfrmBreakAnalysis::cboSelectDayChange() {
    requested_.date = fromQDate(cboSelectDay->date());
    requested_.pickedText = FormatDateTime(DefaultFormatSettings().ShortDateFormat, requested_.date);
    Recalculate();
}

void TfrmBreakAnalysis::cboSelectMonthChange() {
    const std::optional<TDateTime> month = MonthOfValue(cboSelectMonth->Value());
    // A value that does not parse is ignored, and the shown figures stay.
    if (!month) return;
    requested_.date = *month;
    requested_.pickedText = cboSelectMonth->Text();
    Recalculate();
}

void TfrmBreakAnalysis::btnRefreshClick() {
    // Refresh re-reads the logs for the same period, but only after a calculation has succeeded.
    if (calculated_) Recalculate();
}

// The figures change only when the calculation succeeds: a log that cannot be
// read leaves the last figures (and the period they are of) on show, and its
// message names the file.
void TfrmBreakAnalysis::Recalculate() {
    const Period previous = shown_;
    // shown_ holds the new period while Calculate runs and goes back to the old one if it fails.
    // That way the title keeps naming the figures still on show.
    shown_ = requested_;
    if (!anal_->Calculate()) {
        shown_ = previous;
        throw EActionFailed(anal_->LastError());
    }
    calculated_ = true;
    // Old series and rows down to the header are cleared before the new figures are drawn.
    chart_->DeactivateAll();
    grid_->SetRowCount(1);
    ShowAnalysis();
}

void TfrmBreakAnalysis::ShowAnalysis() {
    // Before the first successful calculation there is nothing to show, and the buttons and tabs
    // change nothing.
    if (!calculated_) return;
    const bool showMP = btnMicropauses->isChecked();
    const bool showEB = btnExercises->isChecked();
    chart_->setTitle(toQString(AnalysisTitle(showMP, showEB, shown_.periodText, shown_.pickedText)));
    const bool graph = pcAnalysis->currentWidget() == TabSheet6;
    // The graph kind buttons are usable only on the graph tab.
    btnBarGraph->setEnabled(graph);
    btnLineGraph->setEnabled(graph);
    if (!graph) {
        anal_->FillTable(showMP, showEB);
        return;
    }
    chart_->DeactivateAll();
    if (btnBarGraph->isChecked()) {
        anal_->FillBarChart();
        // Bars show one series per kind; lines show three per kind.
        chart_->ShowSeries(ActiveSeries(true, showMP, showEB), false);
    } else if (btnLineGraph->isChecked()) {
        anal_->FillLineChart();
        chart_->ShowSeries(ActiveSeries(false, showMP, showEB), true);
    }
}

void TfrmBreakAnalysis::btnBarGraphClick() {
    btnLineGraph->setChecked(false);
    btnBarGraph->setChecked(true);
    ShowAnalysis();
}

void TfrmBreakAnalysis::btnLineGraphClick() {
    btnBarGraph->setChecked(false);
    btnLineGraph->setChecked(true);
    ShowAnalysis();
}

// At least one kind of break stays chosen.
void TfrmBreakAnalysis::btnMicropausesClick() {
    // For example, unchecking Micropauses while Exercise Breaks is off checks Exercise Breaks
    // again.
    if (!btnMicropauses->isChecked() && !btnExercises->isChecked()) btnExercises->setChecked(true);
    ShowAnalysis();
}

void TfrmBreakAnalysis::btnExercisesClick() {
    if (!btnMicropauses->isChecked() && !btnExercises->isChecked()) btnMicropauses->setChecked(true);
    ShowAnalysis();
}

void TfrmBreakAnalysis::pcAnalysisChange() {
    ShowAnalysis();
}

void TfrmBreakAnalysis::btnPrintClick() {
    // Nothing is printed before a calculation, or for a period with no data.
    if (!calculated_ || !anal_->HasData()) return;
    if (pcAnalysis->currentWidget() == TabSheet6) {
        PrintChart();
    } else {
        PrintTable();
    }
}

TPrnReport& TfrmBreakAnalysis::PWinReport1() {
    // The front end is made before the report, which is built on it.
    if (!report_) {
        reportFrontEnd_ = std::make_unique<DesktopReportFrontEnd>(this);
        report_ = std::make_unique<TPrnReport>(SystemPrinter(), *reportFrontEnd_);
        // The report's own margins, column space and header font serve; the
        // pages carry no standard header.
        report_->Font().SetFontName("Tahoma");
        report_->Font().SetFontSize(9);
        report_->NoHeaders = true;
        report_->OnNewPage = [this](TPrnPrinter& report) { PWinReport1NewPage(report); };
    }
    return *report_;
}

// Later pages start a line down.
void TfrmBreakAnalysis::PWinReport1NewPage(TPrnPrinter& report) {
    if (report.GetPageNumber() > 1) report.NewLines(1);
}

// The chart drawn across the print area, landscape, from where the report stands.
void TfrmBreakAnalysis::PrintChart() {
    TPrnReport& report = PWinReport1();
    report.SetOrientation(prtLandscape);
    report.SetTitle(fromQString(chart_->title()));
    runReport(report, [this, &report] {
        // The chart fills from the report's current position to the bottom right of the print
        // area, in printer pixels.
        const int left = report.GetLeftMarginPixels() + report.GetX();
        const int top = report.GetTopMarginPixels() + report.GetY();
        const int right = report.GetLeftMarginPixels() + report.GetPrintAreaWidth();
        const int bottom = report.GetTopMarginPixels() + report.GetPrintAreaHeight();
        chart_->PaintCopy(report.GetPageCanvas().Painter(), QRectF(left, top, right - left, bottom - top),
                          report.PrinterDpiX(), report.PrinterDpiY());
    });
}

// The table as shown: a bold header (with the printed column names), the rows,
// and the total row in bold.
void TfrmBreakAnalysis::PrintTable() {
    TPrnReport& report = PWinReport1();
    report.SetOrientation(prtPortrait);
    report.SetTitle(fromQString(chart_->title()));
    // A row is the grid's five cells joined by bars, the report's row format.
    const auto row = [this](int index) {
        std::string text = grid_->Cell(0, index);
        for (int column = 1; column < TBreakGrid::kColumns; ++column)
            text += "|" + grid_->Cell(column, index);
        return text;
    };
    runReport(report, [this, &report, &row] {
        // Room for the grid's rows is reserved before the table begins.
        report.RoomForLines(grid_->RowCount());
        report.GridTableBorder = gtAll;
        report.Font().SetStyle({});
        report.SetTableFormat(kTableFormat);
        report.BeginTable();
        // The printed header keeps the grid's first cell, "Hour" or "Day", and its own column
        // names.
        report.PrintRow(kBoldRow + grid_->Cell(0, 0) + "|Type|Displayed|Ignored|Natural Break");
        report.ResetColumnFormats();  // the bold row left its columns bold
        // The grid's last row is the total, and the rows between the header and it are data. With
        // 6 rows, rows 1 to 4 print plain and row 5 prints bold. With only a header, nothing
        // follows it.
        const int total = grid_->RowCount() - 1;
        for (int index = 1; index < total; ++index)
            report.PrintRow(row(index));
        if (total > 0) report.PrintRow(kBoldRow + row(total));
        // Ended before the document, so that every output closes the table.
        report.EndTable();
    });
}

}  // namespace tw
