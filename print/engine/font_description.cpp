/*
 * Implements a font description that needs no device, keeping its four style Booleans and its
 * style set in step. Each setter stores a value only when it differs and then calls changed(),
 * which invokes OnChange only while no update is open. The Assign overloads wrap their setters in
 * BeginUpdate and EndUpdate, then invoke OnChange once themselves, even when nothing differed or
 * an outer update is still open. SetStyle and setStyleFlag call each other to bring the set and
 * the Booleans together.
 */
#include "print/engine/font_description.h"

#include <QFont>
#include <QFontInfo>

namespace tw {

TVettFontClass::TVettFontClass() = default;

void TVettFontClass::Assign(const TVettFontClass& source) {
    BeginUpdate();
    // The setters run inside an update, so none of them reports; the single report follows
    // EndUpdate.
    SetFontName(source.FontName());
    SetFontSize(source.FontSize());
    SetStyle(source.GetStyle());
    SetFontColor(source.FontColor());
    EndUpdate();
    if (OnChange) OnChange(*this);
}

void TVettFontClass::Assign(const QFont& font, TColor color) {
    BeginUpdate();
    SetFontName(font.family().toStdString());
    // A font given in pixels has no point size of its own: take the one it resolves to.
    const int points = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    SetFontSize(static_cast<int16_t>(points));
    TFontStyles style;
    if (font.bold()) style += fsBold;
    if (font.italic()) style += fsItalic;
    if (font.underline()) style += fsUnderline;
    if (font.strikeOut()) style += fsStrikeOut;
    SetStyle(style);
    SetFontColor(color);
    EndUpdate();
    if (OnChange) OnChange(*this);
}

void TVettFontClass::BeginUpdate() {
    ++updateCount_;
}

void TVettFontClass::EndUpdate() {
    // An unmatched EndUpdate is ignored. Closing the last update does not report the changes made
    // during it.
    if (updateCount_ > 0) --updateCount_;
}

void TVettFontClass::SetFontName(const std::string& value) {
    // An equal value returns early with no report, so repeated writes of the same name cost
    // nothing.
    if (value == fontName_) return;
    fontName_ = value;
    changed();
}

void TVettFontClass::SetFontSize(int16_t value) {
    if (value == fontSize_) return;
    fontSize_ = value;
    changed();
}

void TVettFontClass::SetFontColor(TColor value) {
    if (value == fontColor_) return;
    fontColor_ = value;
    changed();
}

void TVettFontClass::SetFontBold(bool value) {
    setStyleFlag(fontBold_, fsBold, value);
}
void TVettFontClass::SetFontItalic(bool value) {
    setStyleFlag(fontItalic_, fsItalic, value);
}
void TVettFontClass::SetFontUnderline(bool value) {
    setStyleFlag(fontUnderline_, fsUnderline, value);
}
void TVettFontClass::SetFontStrikeOut(bool value) {
    setStyleFlag(fontStrikeOut_, fsStrikeOut, value);
}

// The Boolean is stored before the set is brought in line, so SetStyle finds it
// already matching and does not call back here.
void TVettFontClass::setStyleFlag(bool& flag, TFontStyle member, bool value) {
    if (value == flag) return;
    flag = value;
    if (value && !style_.Contains(member)) SetStyle(style_ + member);
    if (!value && style_.Contains(member)) SetStyle(style_ - member);
    // SetStyle never calls changed() itself, so style changes are reported only from here, once
    // per flag that differs.
    changed();
}

void TVettFontClass::SetStyle(TFontStyles value) {
    // The set is stored first, so setStyleFlag finds the member already matching and does not call
    // SetStyle again. Going from no style to bold and italic outside an update therefore reports
    // twice, once per flag.
    style_ = value;
    if (value.Contains(fsBold) != fontBold_) SetFontBold(value.Contains(fsBold));
    if (value.Contains(fsItalic) != fontItalic_) SetFontItalic(value.Contains(fsItalic));
    if (value.Contains(fsUnderline) != fontUnderline_) SetFontUnderline(value.Contains(fsUnderline));
    if (value.Contains(fsStrikeOut) != fontStrikeOut_) SetFontStrikeOut(value.Contains(fsStrikeOut));
}

void TVettFontClass::changed() {
    if (updateCount_ == 0 && OnChange) OnChange(*this);
}

}  // namespace tw
