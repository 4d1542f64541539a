/*
 * Unpacks 0x00BBGGRR into red, green and blue; any value with the high bit set draws black.
 */
#include "print/engine/colors.h"

#include <QColor>

namespace tw {

QColor ToQColor(TColor color) {
    if ((color & 0x80000000u) != 0) return QColor(Qt::black);
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

}  // namespace tw
