#pragma once

#include <QFont>
#include <QFontMetrics>
#include <array>
#include <memory>
#include <string_view>

namespace tw {

// Text widths and heights of one page font in device pixels. Latin text is measured
// from a table of character advances (the page fonts neither kern nor shape it, so
// a text is as wide as the sum of its characters); any other text is laid out by Qt.
class FontMeasure {
  public:
    explicit FontMeasure(const QFont& font);

    int Width(std::string_view utf8Text) const;
    int Ascent() const { return metrics_.ascent(); }
    int Height() const { return metrics_.height(); }
    int Leading() const { return metrics_.leading(); }

  private:
    static constexpr char32_t kTableEnd = 0x250;

    double advance(char32_t character) const;

    QFontMetrics metrics_;
    QFontMetricsF metricsF_;
    mutable std::array<double, kTableEnd> advances_;
};

// The measure of a font, shared by every canvas that writes with it.
std::shared_ptr<const FontMeasure> MeasureOf(const QFont& font);

}  // namespace tw
