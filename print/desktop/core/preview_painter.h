#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

class QPainter;
class QPicture;

namespace tw {

class PreviewGeometry;

// How a preview looks around its page.
struct PreviewLook {
    QColor color;  // the control's colour: the background, or the gradient's foot
    QColor shadow;
    int shadowOffset = 5;  // 0 or less: no shadow
    bool gradient = true;  // black at the top, shading into the colour at the foot
    bool margins = true;   // a dotted frame on the margins
};

// Paints a preview's scrolled area of size Area: the background, the page with its
// shadow, the page's picture when there is one, and the margin frame. Only what
// lies in Exposed is painted.
void PaintPreview(QPainter& painter, const PreviewGeometry& geometry, const PreviewLook& look, QSize area,
                  const QPicture* page, const QRect& exposed);

}  // namespace tw
