#include "print/engine/font_measure.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace tw {
namespace {

// Characters that the page fonts draw at their own advance, whatever their
// neighbours: printable Latin, without the soft hyphen.
bool hasFixedAdvance(char32_t c) {
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x250 && c != 0xAD);
}

// The next UTF-8 character of Text at Pos, or nothing for a byte that begins no
// well-formed sequence of one to three bytes (those are measured by Qt).
bool nextCharacter(std::string_view text, size_t& pos, char32_t& character) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        character = lead;
        pos += 1;
        return true;
    }
    if ((lead & 0xE0) == 0xC0 && pos + 1 < text.size() && (byte(pos + 1) & 0xC0) == 0x80) {
        character = (char32_t{lead & 0x1Fu} << 6) | (byte(pos + 1) & 0x3Fu);
        pos += 2;
        return character >= 0x80;
    }
    return false;
}

}  // namespace

FontMeasure::FontMeasure(const QFont& font) : metrics_(font), metricsF_(font) {
    advances_.fill(std::numeric_limits<double>::quiet_NaN());
}

double FontMeasure::advance(char32_t character) const {
    double& known = advances_[character];
    if (std::isnan(known)) known = metricsF_.horizontalAdvance(QChar(static_cast<char16_t>(character)));
    return known;
}

int FontMeasure::Width(std::string_view utf8Text) const {
    double total = 0;
    size_t pos = 0;
    char32_t character = 0;
    while (pos < utf8Text.size()) {
        if (!nextCharacter(utf8Text, pos, character) || !hasFixedAdvance(character)) {
            return metrics_.horizontalAdvance(
                QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size())));
        }
        total += advance(character);
    }
    return static_cast<int>(std::lround(total));
}

std::shared_ptr<const FontMeasure> MeasureOf(const QFont& font) {
    // Reports switch between a handful of fonts thousands of times. The measures
    // live on the GUI thread, as pages are made there, until the application ends
    // (they hold Qt fonts, which must go before Qt does), and are dropped wholesale
    // should an odd program use very many.
    static std::unordered_map<QString, std::shared_ptr<const FontMeasure>> measures;
    static const bool cleared = [] {
        qAddPostRoutine([] { measures.clear(); });
        return true;
    }();
    (void)cleared;
    const QString key = font.key();
    auto found = measures.find(key);
    if (found != measures.end()) return found->second;
    if (measures.size() >= 256) measures.clear();
    auto measure = std::make_shared<const FontMeasure>(font);
    measures.emplace(key, measure);
    return measure;
}

}  // namespace tw
