/*
 * Builds test pages by painting a report table onto a QPicture and saving its stream as bytes. A
 * second helper copies a QByteArray into a byte vector.
 */
#include "print/document/tests/report_pages.h"

#include <QBuffer>
#include <QPainter>
#include <QPicture>

namespace tw::testing {

QByteArray makeReportPage(int pageNumber, int rows) {
    QPicture picture;
    QPainter painter(&picture);
    painter.setFont(QFont("Liberation Sans", 14, QFont::Bold));
    painter.drawText(100, 60, QString("Break analysis - page %1").arg(pageNumber));
    painter.setFont(QFont("Liberation Sans", 9));
    for (int line = 0; line < rows; ++line) {
        // Row numbers run on from page to page, so pages with the same row count carry different
        // values; for example, page 2 of 55 rows starts at row 110.
        const int row = pageNumber * rows + line;
        const int y = 120 + line * 48;
        painter.drawText(100, y, QString("%1/%2/2008").arg(row % 12 + 1).arg(row % 28 + 1));
        painter.drawText(400, y, QString::number(row * 37 % 480));
        painter.drawText(600, y, QString::number(row * 11 % 97));
        painter.drawText(800, y, QString("%1%").arg(row * 7 % 100));
        painter.drawText(1000, y, row % 3 != 0 ? "Taken" : "Skipped");
        painter.drawLine(100, y + 8, 2000, y + 8);
    }
    painter.drawRect(50, 50, 2000, 3000);
    // Painting must end before save() so the picture holds every recorded command.
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer);
    return buffer.data();
}

std::vector<uint8_t> toBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.constData()),
            reinterpret_cast<const uint8_t*>(bytes.constData()) + bytes.size()};
}

}  // namespace tw::testing
