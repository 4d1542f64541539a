#pragma once

#include <QChart>
#include <array>
#include <string>
#include <vector>

#include "console/analysis/break_analysis_sinks.h"

// The break analysis chart: eight series (two of bars, six of lines, in the
// calculator's order) that hold their points whether shown or not; the page
// chooses which are active, and only those are drawn.
namespace tw {

class TBreakChart : public QChart, public BreakChartSink {
    Q_OBJECT

  public:
    struct Point {
        std::string label;
        double value = 0;
        bool operator==(const Point&) const = default;
    };

    TBreakChart();

    void ClearSeries(int series) override;
    void AddPoint(int series, double value, const std::string& label) override;

    // Shows exactly the given series, with or without the legend.
    void ShowSeries(const std::vector<int>& active, bool legend);
    void DeactivateAll() { ShowSeries({}, legend()->isVisible()); }

    bool IsActive(int series) const;
    const std::vector<Point>& Points(int series) const;
    const std::vector<int>& ActiveSeries() const { return active_; }

    // Takes another chart's title, points and shown series, to draw them again
    // at another size (printing).
    void CopyFrom(const TBreakChart& other);
    // Draws a copy of this chart into Target of a page whose resolution is DpiX
    // by DpiY, laid out as it would be on a screen of that physical size.
    void PaintCopy(QPainter& painter, const QRectF& target, int dpiX, int dpiY) const;

  private:
    void rebuild();
    void addBars();
    void addLines();
    QAbstractAxis* addCategoryAxis(const QStringList& labels);
    QAbstractAxis* addPointAxis(const QStringList& labels);
    QAbstractAxis* addCountAxis(double largest);

    std::array<std::vector<Point>, 8> points_;
    std::vector<int> active_;
};

}  // namespace tw
