/*
 * Builds the suite icon from the PNG files in the installation's icons folder, one per size in
 * kSuiteIconSizes, skipping any size whose file is absent.
 */
#include "lib/widgets/suite_icon.h"

#include <QFileInfo>

#include "lib/files.h"
#include "lib/suite_icon.h"
#include "lib/widgets/qt_convert.h"

namespace tw {

QIcon SuiteIcon() {
    QIcon icon;
    const std::string folder = GetInstallationPath() + "icons/";
    for (const int size : kSuiteIconSizes) {
        const QString file = toQString(folder + "tidewell-" + std::to_string(size) + ".png");
        if (QFileInfo(file).isFile()) icon.addFile(file, QSize(size, size));
    }
    return icon;
}

}  // namespace tw
