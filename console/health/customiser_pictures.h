#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace tw {

// A picture of the program's customiser pictures ("A1", "B7", "Start", ...) at
// Size, sharp on a screen of DevicePixelRatio; a null pixmap for an unknown name.
QPixmap CustomiserPicture(const QString& name, QSize size, qreal devicePixelRatio);

}  // namespace tw
