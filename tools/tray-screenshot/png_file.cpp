/*
 * Wraps the caller's 0xAARRGGBB pixels in a QImage over the same buffer, without copying them, and
 * lets Qt encode that as PNG.
 */
#include "tools/tray-screenshot/png_file.h"

#include <QImage>
#include <QString>

bool WritePng(const std::string& file, const std::vector<std::uint32_t>& pixels, int width, int height) {
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), width, height, width * 4,
                       QImage::Format_ARGB32);
    return image.save(QString::fromStdString(file), "PNG");
}
