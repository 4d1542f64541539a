/*
 * Turns Rgb colours into pixels, and measures, draws and wraps UTF-8 text with one Xft font opened
 * at construction. Where the font cannot be opened, the measures fall back to fixed numbers and
 * draw does nothing, so layouts still get sizes. One XftDraw is made on the first draw and moved
 * to each later window.
 */
#include "agent/x11/x_text.h"

namespace tw {

namespace {

// The desktop's sans-serif face at the size of menus and tooltips.
constexpr const char* kFontPattern = "sans-serif:size=10";

}  // namespace

unsigned long PixelOf(Display* display, int screen, Rgb colour) {
    XColor wanted{};
    // Multiplying by 257 spreads 0..255 over X's 0..65535: 255 * 257 = 65535 and 128 * 257 =
    // 32896.
    wanted.red = static_cast<unsigned short>(colour.red * 257);
    wanted.green = static_cast<unsigned short>(colour.green * 257);
    wanted.blue = static_cast<unsigned short>(colour.blue * 257);
    wanted.flags = DoRed | DoGreen | DoBlue;
    // When the colour cannot be allocated in the default colormap, the screen's black pixel is
    // returned.
    if (!XAllocColor(display, DefaultColormap(display, screen), &wanted)) return BlackPixel(display, screen);
    return wanted.pixel;
}

XText::XText(Display* display, int screen) : display_(display), screen_(screen) {
    font_ = XftFontOpenName(display_, screen_, kFontPattern);
}

XText::~XText() {
    if (draw_ != nullptr) XftDrawDestroy(draw_);
    if (font_ != nullptr) XftFontClose(display_, font_);
}

int XText::width(const std::string& text) const {
    // Without a font each byte counts 7 pixels, so "Quit" measures 28.
    if (font_ == nullptr) return static_cast<int>(text.size()) * 7;
    XGlyphInfo extents{};
    XftTextExtentsUtf8(display_, font_, reinterpret_cast<const FcChar8*>(text.data()),
                       static_cast<int>(text.size()), &extents);
    // xOff is the advance to where following text would start, the width that layouts add up.
    return extents.xOff;
}

int XText::ascent() const {
    return font_ != nullptr ? font_->ascent : 11;
}

int XText::lineHeight() const {
    return font_ != nullptr ? font_->ascent + font_->descent : 14;
}

void XText::draw(Window window, Rgb colour, int x, int y, const std::string& text) {
    if (font_ == nullptr) return;
    if (draw_ == nullptr) {
        draw_ = XftDrawCreate(display_, window, DefaultVisual(display_, screen_),
                              DefaultColormap(display_, screen_));
    } else {
        // XftDrawChange keeps the visual and colormap the draw was created with, both the screen's
        // defaults.
        XftDrawChange(draw_, window);
    }
    XftColor ink{};
    ink.pixel = PixelOf(display_, screen_, colour);
    ink.color = XRenderColor{static_cast<unsigned short>(colour.red * 257),
                             static_cast<unsigned short>(colour.green * 257),
                             static_cast<unsigned short>(colour.blue * 257), 0xFFFF};
    XftDrawStringUtf8(draw_, &ink, font_, x, y, reinterpret_cast<const FcChar8*>(text.data()),
                      static_cast<int>(text.size()));
}

std::vector<std::string> XText::wrap(const std::string& text, int limit) const {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t blank = text.find(' ', at);
        const std::string word = text.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
        at = blank == std::string::npos ? text.size() : blank + 1;
        const std::string longer = line.empty() ? word : line + " " + word;
        // The first word of a line is never moved on, so a word wider than limit gets a line of
        // its own. With limit 50 and two 30 pixel words, "a b" measures over 50, so "a" is kept
        // and "b" starts the next line.
        if (!line.empty() && width(longer) > limit) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    // Empty text still gives one empty line.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

}  // namespace tw
