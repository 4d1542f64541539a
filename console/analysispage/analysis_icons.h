#pragma once

#include <QIcon>

// The break analysis toolbar's glyphs, drawn rather than shipped.
namespace tw {

enum class AnalysisGlyph { BarGraph, LineGraph, Micropauses, Exercises, Print, Refresh };

QIcon AnalysisIcon(AnalysisGlyph glyph);

}  // namespace tw
