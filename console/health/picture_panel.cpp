/*
 * Paints a named customiser picture stretched over the panel, rebuilding the scaled pixmap only
 * when the panel's size or device pixel ratio has changed.
 */
#include "console/health/picture_panel.h"

#include <QPainter>

#include "console/health/customiser_pictures.h"

namespace tw {

TPicturePanel::TPicturePanel(const QString& pictureName, QWidget* parent)
    : QWidget(parent), pictureName_(pictureName) {}

void TPicturePanel::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (scaled_.isNull() || scaled_.deviceIndependentSize().toSize() != size() ||
        scaled_.devicePixelRatio() != ratio) {
        scaled_ = CustomiserPicture(pictureName_, size(), ratio);
    }
    QPainter painter(this);
    // White goes down first, so any part the pixmap leaves uncovered stays white.
    painter.fillRect(rect(), Qt::white);
    painter.drawPixmap(0, 0, scaled_);
}

}  // namespace tw
