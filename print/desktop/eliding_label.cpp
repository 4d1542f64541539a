/*
 * Paints a label's text cut to its present width with a trailing ellipsis. The whole text stays in
 * text() and the tooltip. minimumSizeHint lets a layout shrink the label to a single ellipsis
 * wide.
 */
#include "print/desktop/eliding_label.h"

#include <QPainter>
#include <QStyle>

namespace tw {

void ElidingLabel::SetFullText(const QString& text) {
    setText(text);
    setToolTip(text);
}

QString ElidingLabel::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize ElidingLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QChar(0x2026)), QLabel::minimumSizeHint().height()};
}

void ElidingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                          ShownText(), foregroundRole());
}

}  // namespace tw
