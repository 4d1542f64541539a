/*
 * Turns the engine's font descriptions into Qt fonts for page output. Three common family names
 * are replaced by Liberation families, which are registered once from a fixed folder; other names
 * pass through unchanged. Point sizes become whole pixel sizes, and kerning, hinting and shaping
 * are turned off, so a Latin text's width is the sum of its characters' advances.
 */
#include "print/engine/page_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <array>
#include <cstdlib>
#include <mutex>

#include "lib/strings.h"

namespace tw {
namespace {

struct FamilyTwin {
    const char* name;
    const char* twin;
};

constexpr std::array<FamilyTwin, 3> kFamilyTwins{{
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
}};

constexpr const char* kLiberationFolder = "/usr/share/fonts/truetype/liberation2";

}  // namespace

QString PageFontFamily(const std::string& fontName) {
    for (const FamilyTwin& entry : kFamilyTwins) {
        if (SameText(fontName, entry.name)) return QString::fromLatin1(entry.twin);
    }
    return QString::fromStdString(fontName);
}

void RegisterPageFonts() {
    static std::once_flag once;
    // The folder is scanned once per process. A missing folder yields no files, so nothing is
    // registered.
    std::call_once(once, [] {
        const QDir folder(QString::fromLatin1(kLiberationFolder));
        for (const QString& file : folder.entryList({QStringLiteral("Liberation*.ttf")}, QDir::Files)) {
            QFontDatabase::addApplicationFont(folder.filePath(file));
        }
    });
}

int PointsToPixels(int points, int pixelsPerInch) {
    const long long scaled = static_cast<long long>(std::abs(points)) * pixelsPerInch;
    // Rounds to the nearest pixel, halves up: 12 points at 300 ppi give (3600 + 36) / 72 = 50.
    // Negative sizes use their magnitude, and the result is at least 1.
    const int pixels = static_cast<int>((scaled + 36) / 72);
    return pixels < 1 ? 1 : pixels;
}

QFont MakePageFont(const CanvasFont& font) {
    RegisterPageFonts();
    QFont result(PageFontFamily(font.name));
    // A pixel size makes the font's size independent of the device it is drawn on.
    result.setPixelSize(PointsToPixels(font.size, font.pixelsPerInch));
    result.setBold(font.style.Contains(fsBold));
    result.setItalic(font.style.Contains(fsItalic));
    result.setUnderline(font.style.Contains(fsUnderline));
    result.setStrikeOut(font.style.Contains(fsStrikeOut));
    // Without kerning, hinting or shaping, characters keep their own advances, which FontMeasure
    // adds up.
    result.setKerning(false);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setStyleStrategy(QFont::PreferNoShaping);
    return result;
}

}  // namespace tw
