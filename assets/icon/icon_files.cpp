// Writes the suite's icon in each of its sizes: icon-files <icons folder>
// makes tidewell-<size>.png there, the files the windows of the suite show.
#include <QDir>
#include <QImage>
#include <cstdio>
#include <string>

#include "lib/suite_icon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon-files <icons folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "icon-files: cannot make %s\n", argv[1]);
        return 1;
    }
    for (const int size : tw::kSuiteIconSizes) {
        std::vector<std::uint32_t> pixels = tw::DrawSuiteIcon(size);
        const QImage image(reinterpret_cast<const uchar*>(pixels.data()), size, size, size * 4,
                           QImage::Format_ARGB32_Premultiplied);
        const QString file = folder + QString("/tidewell-%1.png").arg(size);
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "icon-files: cannot write %s\n", file.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
