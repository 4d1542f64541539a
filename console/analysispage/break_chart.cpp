/*
 * Keeps the points of eight series whether they are shown or not, and draws only the active ones
 * as Qt chart series. ClearSeries and AddPoint change the stored points and redraw only when the
 * series touched is active, while ShowSeries replaces the active list and always redraws. Each
 * redraw removes every series and axis and rebuilds them from the stored points. The kind of the
 * first active series decides whether all active series are drawn as bars or as lines. PaintCopy
 * lays out a throwaway copy at screen scale for printing.
 */
#include "console/analysispage/break_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>

#include "console/analysis/analysis_choices.h"
#include "lib/widgets/qt_convert.h"
#include "print/engine/colors.h"

namespace tw {
namespace {

// kScreenDpi is the resolution PaintCopy lays its copy out at, so fonts and margins keep their
// screen size on paper.
constexpr int kTitlePixels = 13;
constexpr int kChartMargin = 6;
constexpr double kScreenDpi = 96;
// A month of day numbers shows every other one; fewer labels all show.
constexpr int kAllLabelsUpTo = 16;

// The series number indexes kBreakSeriesStyles as given, so it must lie inside that table.
QColor seriesColor(int series) {
    return ToQColor(kBreakSeriesStyles[static_cast<size_t>(series)].color);
}

QString seriesTitle(int series) {
    return toQString(kBreakSeriesStyles[static_cast<size_t>(series)].title);
}

bool isBar(int series) {
    return kBreakSeriesStyles[static_cast<size_t>(series)].kind == SeriesKind::Bar;
}

QStringList labelsOf(const std::vector<TBreakChart::Point>& points) {
    QStringList labels;
    labels.reserve(static_cast<qsizetype>(points.size()));
    for (const TBreakChart::Point& point : points)
        labels.push_back(toQString(point.label));
    return labels;
}

// Each bar shades from a lighter tone at its top to the series' colour at its foot.
QBrush barBrush(const QColor& color) {
    // In ObjectBoundingMode, 0 to 1 spans each bar's own rectangle from top to foot, so short and
    // tall bars get the whole shade.
    QLinearGradient shade(0, 0, 0, 1);
    shade.setCoordinateMode(QGradient::ObjectBoundingMode);
    shade.setColorAt(0, color.lighter(160));
    shade.setColorAt(1, color);
    return QBrush(shade);
}

}  // namespace

// The legend stays hidden until ShowSeries is asked to show it.
TBreakChart::TBreakChart() {
    setObjectName(QStringLiteral("chtReport"));
    setTheme(QChart::ChartThemeLight);
    setBackgroundRoundness(0);
    setAnimationOptions(QChart::NoAnimation);
    QFont titleFont = font();
    titleFont.setPixelSize(kTitlePixels);
    titleFont.setBold(true);
    setTitleFont(titleFont);
    setTitleBrush(Qt::black);
    // The page is narrow: the title gets the width, and the six line titles stand
    // beside the plot rather than in one row under it, where they would be cut.
    setMargins(QMargins(kChartMargin, kChartMargin, kChartMargin, kChartMargin));
    // Zeroing the layout's margins leaves kChartMargin as the only space around the plot.
    layout()->setContentsMargins(0, 0, 0, 0);
    legend()->setAlignment(Qt::AlignRight);
    legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    legend()->hide();
}

// at() throws std::out_of_range for a series outside 0 to 7.
void TBreakChart::ClearSeries(int series) {
    points_.at(static_cast<size_t>(series)).clear();
    if (IsActive(series)) rebuild();
}

// While the series is active, each point added rebuilds the whole chart, so filling an active
// series of 24 points rebuilds it 24 times.
void TBreakChart::AddPoint(int series, double value, const std::string& label) {
    points_.at(static_cast<size_t>(series)).push_back({label, value});
    if (IsActive(series)) rebuild();
}

// The order of Active matters: its first series picks bars or lines, and line labels come from it.
void TBreakChart::ShowSeries(const std::vector<int>& active, bool legendShown) {
    active_ = active;
    legend()->setVisible(legendShown);
    rebuild();
}

bool TBreakChart::IsActive(int series) const {
    return std::find(active_.begin(), active_.end(), series) != active_.end();
}

const std::vector<TBreakChart::Point>& TBreakChart::Points(int series) const {
    return points_.at(static_cast<size_t>(series));
}

// ShowSeries, called last, rebuilds once with the copied points and also takes the other chart's
// legend visibility.
void TBreakChart::CopyFrom(const TBreakChart& other) {
    setTitle(other.title());
    points_ = other.points_;
    ShowSeries(other.active_, other.legend()->isVisible());
}

// An empty target or a non-positive resolution draws nothing, which also keeps the divisions below
// away from zero. The scene owns the copy and deletes it when the function returns.
void TBreakChart::PaintCopy(QPainter& painter, const QRectF& target, int dpiX, int dpiY) const {
    if (target.isEmpty() || dpiX <= 0 || dpiY <= 0) return;
    QGraphicsScene scene;
    auto* copy = new TBreakChart();
    scene.addItem(copy);
    copy->CopyFrom(*this);
    // For a target 6000 dots wide at 600 dpi, the copy is laid out 6000 × 96 / 600 = 960 wide, the
    // width a 10 inch chart has on screen.
    const QRectF source(0, 0, target.width() * kScreenDpi / dpiX, target.height() * kScreenDpi / dpiY);
    copy->setGeometry(source);
    copy->layout()->activate();
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The copy is drawn stretched onto the target. When dpiX and dpiY differ, it was laid out in
    // proportions other than the target's.
    scene.render(&painter, target, source, Qt::IgnoreAspectRatio);
    painter.restore();
}

// With no active series, the chart is left with no series and no axes.
void TBreakChart::rebuild() {
    removeAllSeries();
    for (QAbstractAxis* axis : axes())
        removeAxis(axis);
    // The first active series decides how all of them are drawn. A line series listed after a bar
    // series is still drawn as bars.
    if (active_.empty()) return;
    if (isBar(active_.front())) {
        addBars();
    } else {
        addLines();
    }
}

QAbstractAxis* TBreakChart::addCategoryAxis(const QStringList& labels) {
    auto* axis = new QBarCategoryAxis();
    axis->append(labels);
    axis->setGridLineVisible(false);
    axis->setTruncateLabels(false);
    addAxis(axis, Qt::AlignBottom);
    return axis;
}

// The line chart's points sit on 0, 1, 2 ...; their labels stand under them.
// Hours ("12:00 AM") stand upright so that all 24 fit; day numbers lie flat.
QAbstractAxis* TBreakChart::addPointAxis(const QStringList& labels) {
    auto* axis = new QCategoryAxis();
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Any label longer than three characters, such as an hour, counts as long. Long labels all
    // show, upright.
    const bool longLabels =
        std::any_of(labels.begin(), labels.end(), [](const QString& label) { return label.size() > 3; });
    // For 31 day numbers, all short and more than 16, every = 2, so labels stand at 0, 2, 4 ...
    // 30. For 24 hours, every = 1.
    const qsizetype every = longLabels || labels.size() <= kAllLabelsUpTo ? 1 : 2;
    for (qsizetype i = 0; i < labels.size(); i += every)
        axis->append(labels[i], static_cast<double>(i));
    // Half a unit on each side centres the first and last points. With no labels the range stays
    // −0.5 to 0.5.
    axis->setRange(-0.5, static_cast<double>(std::max<qsizetype>(labels.size(), 1)) - 0.5);
    axis->setGridLineVisible(false);
    axis->setLabelsAngle(longLabels ? -90 : 0);
    axis->setTruncateLabels(false);
    addAxis(axis, Qt::AlignBottom);
    return axis;
}

QAbstractAxis* TBreakChart::addCountAxis(double largest) {
    auto* axis = new QValueAxis();
    // CountScaleFor turns the largest value into the axis top and tick count. Because of "%d", the
    // tick labels are shown as whole numbers.
    const CountScale scale = CountScaleFor(largest);
    axis->setRange(0, static_cast<double>(scale.top));
    axis->setTickCount(scale.ticks());
    axis->setLabelFormat(QStringLiteral("%d"));
    addAxis(axis, Qt::AlignLeft);
    return axis;
}

void TBreakChart::addBars() {
    auto* bars = new QBarSeries();
    double largest = 0;
    QStringList categories;
    for (int series : active_) {
        auto* set = new QBarSet(seriesTitle(series));
        set->setColor(seriesColor(series));
        set->setBrush(barBrush(seriesColor(series)));
        set->setBorderColor(seriesColor(series).darker(130));
        for (const Point& point : Points(series)) {
            set->append(point.value);
            // Largest runs over every active series, so they all share one count axis.
            largest = std::max(largest, point.value);
        }
        // The categories come from the first active series that has points, since an empty series
        // leaves the list empty.
        if (categories.isEmpty()) categories = labelsOf(Points(series));
        bars->append(set);
    }
    addSeries(bars);
    bars->attachAxis(addCategoryAxis(categories));
    bars->attachAxis(addCountAxis(largest));
}

void TBreakChart::addLines() {
    double largest = 0;
    std::vector<QLineSeries*> lines;
    for (int series : active_) {
        auto* line = new QLineSeries();
        line->setName(seriesTitle(series));
        QPen pen(seriesColor(series));
        pen.setWidthF(2);
        line->setPen(pen);
        // Only the first series is drawn without point marks; the others mark
        // theirs, so lines that run together stay told apart.
        line->setPointsVisible(series != bsMPRecommended);
        QList<QPointF> data;
        const std::vector<Point>& points = Points(series);
        data.reserve(static_cast<qsizetype>(points.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            // X is the point's index, so series of different lengths line up from their first
            // point.
            data.push_back(QPointF(static_cast<double>(i), points[i].value));
            largest = std::max(largest, points[i].value);
        }
        line->replace(data);
        addSeries(line);
        lines.push_back(line);
    }
    // The axis labels are those of the first active series, even if the other series have more
    // points.
    QAbstractAxis* categoryAxis = addPointAxis(labelsOf(Points(active_.front())));
    QAbstractAxis* countAxis = addCountAxis(largest);
    for (QLineSeries* line : lines) {
        line->attachAxis(categoryAxis);
        line->attachAxis(countAxis);
    }
}

}  // namespace tw
