// How long the Break Analysis page takes from choosing the largest real month
// (a break record in every minute of 31 days: 44,640 records) in its month list to its chart
// painted. Cold is the first such choice in a fresh process (each run is a new
// process); warm is the same choice again in that process, after another month
// was shown in between. Offscreen; the figures are printed.
#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "breaklog/testing/breaklog_generator.h"
#include "console/analysispage/break_analysis_page.h"
#include "console/core/break_messages.h"
#include "console/core/console_context.h"
#include "lib/dates.h"
#include "lib/files.h"
#include "lib/widgets/multi_column_controls.h"
#include "testsupport/peer_process.h"

namespace tw {
namespace {

constexpr int kProcesses = 9;
constexpr int kWarmRuns = 15;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Counts the chart's paints.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Milliseconds from choosing Item in the month list to the chart's next paint done.
double chooseAndPaint(TVettMCComboBox& months, int item, PaintCounter& counter) {
    QElapsedTimer clock;
    const int before = counter.paints;
    clock.start();
    months.setCurrentIndex(item);
    while (counter.paints == before)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The latest month of 31 days before this one: its place in the month list (this
// month first) and its first day.
struct WorstMonth {
    int item = 0;
    TDateTime first = 0;
};
WorstMonth worstMonth() {
    WorstMonth worst;
    worst.first = StartOfMonth(Now());
    do {
        worst.first = StartOfMonth(worst.first - 1);
        ++worst.item;
    } while (DaysInMonthOf(MonthOfDate(worst.first), YearOfDate(worst.first)) != 31);
    return worst;
}

// One process: the page on its first show, then the worst month chosen, cold
// and warm. Prints "cold <ms>" and "warm <ms>" lines.
int runPage(int argc, char** argv) {
    QApplication application(argc, argv);
    ConsoleContext context(ConsoleStart{std::string(TIDEWELL_STAGE_DIR) + "/", {}});
    std::string error;
    if (!context.Open(&error)) {
        std::fprintf(stderr, "analysis_page_bench: %s\n", error.c_str());
        return 1;
    }
    const BreakMessages messages = RegisterBreakMessages();
    QWidget area;
    area.resize(560, 470);
    auto* layout = new QVBoxLayout(&area);
    auto* page = new TfrmBreakAnalysis(PageContext{context, messages, nullptr}, &area);
    layout->addWidget(page);
    PaintCounter counter;
    page->findChild<QChartView*>("chtReportView")->viewport()->installEventFilter(&counter);
    area.show();
    while (counter.paints == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents);

    auto* period = page->findChild<TVettMCComboBox*>("cboPeriod");
    auto* months = page->findChild<TVettMCComboBox*>("cboSelectMonth");
    period->setCurrentIndex(4);  // Selected Month: this month first
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const int worstItem = worstMonth().item;
    const int otherItem = worstItem + 1;  // a month without a log
    std::printf("cold %.3f\n", chooseAndPaint(*months, worstItem, counter));
    for (int run = 0; run < kWarmRuns; ++run) {
        chooseAndPaint(*months, otherItem, counter);
        std::printf("warm %.3f\n", chooseAndPaint(*months, worstItem, counter));
    }
    std::fflush(stdout);
    return 0;
}

// The worst month's log with a record every minute, in the data folder the page reads.
bool writeWorstMonth() {
    TQRClientSettings settings;
    settings.Load(false);
    const TDateTime month = worstMonth().first;
    BreakLogPlan plan;
    plan.Year = YearOfDate(month);
    plan.Month = MonthOfDate(month);
    plan.Pattern = BreakLogPattern::EveryMinute;
    const std::vector<BreakEvent> events = GenerateBreakMonth(plan);
    const std::string dataPath = AddTrailingBackslash(settings.DataPath);
    ForceDirs(dataPath);
    std::string error;
    if (!SaveBreakLog(MonthFileName(dataPath, month, Now()), events, error)) {
        std::fprintf(stderr, "analysis_page_bench: %s\n", error.c_str());
        return false;
    }
    std::printf("Worst-case month: %zu records (%d-%02d)\n", events.size(), plan.Year, plan.Month);
    return true;
}

int measure(const char* self) {
    if (!writeWorstMonth()) return 1;
    std::vector<double> cold;
    std::vector<double> warm;
    for (int run = 0; run < kProcesses; ++run) {
        testing::PeerProcess process(self, {"--page"});
        while (const std::optional<std::string> line = process.readLine(std::chrono::seconds(60))) {
            const double ms = std::atof(line->c_str() + 5);
            (line->rfind("cold ", 0) == 0 ? cold : warm).push_back(ms);
        }
        if (process.wait() != 0) {
            std::fprintf(stderr, "analysis_page_bench: a page process failed\n");
            return 1;
        }
    }
    if (cold.empty() || warm.empty()) return 1;
    std::printf("Choosing the month to its chart painted (offscreen), %d processes:\n", kProcesses);
    std::printf("  cold  median %7.1f ms  min %7.1f ms  max %7.1f ms  (goal: at most 100 ms)\n", median(cold),
                *std::min_element(cold.begin(), cold.end()), *std::max_element(cold.begin(), cold.end()));
    std::printf("  warm  median %7.1f ms  min %7.1f ms  max %7.1f ms  (goal: at most 30 ms; %zu runs)\n",
                median(warm), *std::min_element(warm.begin(), warm.end()),
                *std::max_element(warm.begin(), warm.end()), warm.size());
    return 0;
}

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc > 1 && std::string(argv[1]) == "--page") return tw::runPage(argc, argv);
    return tw::measure(argv[0]);
}
