#pragma once

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <string>
#include <vector>

class QPicture;

namespace tw {

class TPrnPrinter;

struct RecordedText {
    std::string text;
    int x = 0;    // left edge
    int top = 0;  // top of the text line (baseline less the font's ascent)
    QString family;
    int pixelSize = 0;
    bool bold = false;
    bool italic = false;
    QColor color;
};

struct RecordedLine {
    QLineF line;
    double width = 0;
    Qt::PenStyle style = Qt::SolidLine;
};

struct RecordedFill {
    QRectF rect;
    QColor color;
};

// Everything one page draws, in drawing order per kind.
struct RecordedPage {
    std::vector<RecordedText> texts;
    std::vector<RecordedLine> lines;
    std::vector<RecordedFill> fills;

    std::vector<std::string> Texts() const;
    // The first text item that reads exactly Text; null when there is none.
    const RecordedText* Find(const std::string& text) const;
    bool HasLine(QLineF line) const;
};

// Replays a recorded page and lists what it draws, in page pixels: layout is
// checked item by item, not by pixels.
RecordedPage ReplayPage(QPicture page);
// Stored page Number of a printer; an empty record when there is no such page.
RecordedPage ReplayPage(const TPrnPrinter& printer, int number);

}  // namespace tw
