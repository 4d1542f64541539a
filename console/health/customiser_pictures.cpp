/*
 * Loads a named picture from the Qt resources and scales it to Size in device pixels, ignoring its
 * aspect, so it draws sharp.
 */
#include "console/health/customiser_pictures.h"

#include <QImage>

namespace tw {

QPixmap CustomiserPicture(const QString& name, QSize size, qreal devicePixelRatio) {
    const QImage drawn(":/customiser/" + name + ".png");
    if (drawn.isNull()) return {};
    QPixmap picture = QPixmap::fromImage(
        drawn.scaled(size * devicePixelRatio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

}  // namespace tw
