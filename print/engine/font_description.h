#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "print/engine/colors.h"
#include "print/engine/enum_set.h"

class QFont;

namespace tw {

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = EnumSet<TFontStyle>;

// A font description that lives without a device: the printer's font, every column
// format's font and every saved state's font. Each of the four style Booleans always
// equals the presence of its member in Style. Changes are reported through OnChange
// unless an update is open (BeginUpdate).
class TVettFontClass {
  public:
    TVettFontClass();
    TVettFontClass(const TVettFontClass&) = delete;
    TVettFontClass& operator=(const TVettFontClass&) = delete;

    // Copies name, size, style and colour, then reports one change.
    void Assign(const TVettFontClass& source);
    // Takes a desktop font and its colour, then reports one change.
    void Assign(const QFont& font, TColor color);

    void BeginUpdate();
    void EndUpdate();
    uint8_t UpdateCount() const { return updateCount_; }

    const std::string& FontName() const { return fontName_; }
    void SetFontName(const std::string& value);
    int16_t FontSize() const { return fontSize_; }
    void SetFontSize(int16_t value);
    bool FontBold() const { return fontBold_; }
    void SetFontBold(bool value);
    bool FontItalic() const { return fontItalic_; }
    void SetFontItalic(bool value);
    bool FontUnderline() const { return fontUnderline_; }
    void SetFontUnderline(bool value);
    bool FontStrikeOut() const { return fontStrikeOut_; }
    void SetFontStrikeOut(bool value);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor value);
    TFontStyles GetStyle() const { return style_; }
    void SetStyle(TFontStyles value);

    std::function<void(TVettFontClass&)> OnChange;

  private:
    void setStyleFlag(bool& flag, TFontStyle member, bool value);
    void changed();

    std::string fontName_ = "Times New Roman";
    int16_t fontSize_ = 12;
    bool fontBold_ = false;
    bool fontItalic_ = false;
    bool fontUnderline_ = false;
    bool fontStrikeOut_ = false;
    TFontStyles style_;
    TColor fontColor_ = clWindowText;
    uint8_t updateCount_ = 0;
};

}  // namespace tw
