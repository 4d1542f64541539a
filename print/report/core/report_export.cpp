#include "print/report/core/report_export.h"

namespace tw {

// From the four style flags, as the page canvas takes a font: while a style
// change is being announced flag by flag, they say what is drawn.
ExportFont ExportFont::Of(const TVettFontClass& font) {
    TFontStyles style;
    if (font.FontBold()) style += fsBold;
    if (font.FontItalic()) style += fsItalic;
    if (font.FontUnderline()) style += fsUnderline;
    if (font.FontStrikeOut()) style += fsStrikeOut;
    return {font.FontName(), font.FontSize(), style, font.FontColor()};
}

ExportFont ExportFont::Of(const CanvasFont& font) {
    return {font.name, font.size, font.style, font.color};
}

}  // namespace tw
