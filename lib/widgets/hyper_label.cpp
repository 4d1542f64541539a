/*
 * Draws a caption, optionally preceded by a 12 x 12 glyph, and turns pointer events into colour
 * changes, a one-pixel pressed look and callbacks. Each layout setter stores its field, then calls
 * adjustBounds to resize and update to repaint. followCaption ties the active state to the caption
 * under BlankNonActive, and applyCursorRule keeps the hand cursor in step with it. A press moves
 * the label down one pixel and switches to the press colour. The release runs Click, moves the
 * label back up and calls the left or right handler.
 */
#include "lib/widgets/hyper_label.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "lib/shell.h"
#include "lib/widgets/open_url.h"
#include "lib/widgets/qt_convert.h"

namespace tw {
namespace {

// The glyph drawn from a fixed mask rather than flood-filled, so the arrow stays
// visible whatever the background: R ring, I inside, A arrow, . left as it is.
constexpr const char* kGlyphMask[12] = {
    "....RRRR....",  //
    "..RRIIIIRR..",  //
    ".RIIIIIIIIR.",  //
    ".RIIIAAIIIR.",  //
    "RIIIIAAIIIIR",  //
    "RIIIIAAIIIIR",  //
    "RIIAAAAAAIIR",  //
    "RIIIAAAAIIIR",  //
    ".RIIIAAIIIR.",  //
    ".RIIIIIIIIR.",  //
    "..RRIIIIRR..",  //
    "....RRRR....",  //
};

}  // namespace

const QColor TVettHyperLabel::kGlyphColor{0, 0, 128};

TVettHyperLabel::TVettHyperLabel(QWidget* parent) : TVettHyperLabel(QString(), parent) {}

TVettHyperLabel::TVettHyperLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    setAutoFillBackground(false);
    // The cursor and the size follow from the field defaults, so a new label is already sized to
    // its caption.
    applyCursorRule();
    adjustBounds();
}

void TVettHyperLabel::setText(const QString& text) {
    text_ = text;
    // followCaption runs before sizing, so under BlankNonActive the label turns active or inactive
    // as its caption fills or empties.
    followCaption();
    adjustBounds();
    update();
}

void TVettHyperLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    adjustBounds();
    update();
}

void TVettHyperLabel::setWordWrap(bool wrap) {
    wordWrap_ = wrap;
    adjustBounds();
    update();
}

void TVettHyperLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    adjustBounds();
}

void TVettHyperLabel::SetShowAccelChar(bool show) {
    showAccelChar_ = show;
    adjustBounds();
    update();
}

void TVettHyperLabel::SetTransparent(bool transparent) {
    setAutoFillBackground(!transparent);
    update();
}

void TVettHyperLabel::SetActive(bool active) {
    active_ = active;
    applyCursorRule();
    update();
}

void TVettHyperLabel::SetBlankNonActive(bool blankNonActive) {
    blankNonActive_ = blankNonActive;
    followCaption();
    // followCaption sets the cursor only when it calls SetActive; this call covers a change of
    // rule that leaves active_ as it was.
    applyCursorRule();
    update();
}

void TVettHyperLabel::SetAllowDown(bool allowDown) {
    allowDown_ = allowDown;
    update();
}

void TVettHyperLabel::SetShowGlyphs(bool show) {
    showGlyphs_ = show;
    adjustBounds();
    update();
}

void TVettHyperLabel::SetURLColStd(const QColor& color) {
    urlColStd_ = color;
    // The caption takes the colour at once, even while a hover or press colour is showing.
    setFontColor(color);
}

void TVettHyperLabel::SetURLColPre(const QColor& color) {
    urlColPre_ = color;
    update();
}

std::string TVettHyperLabel::LinkAddress() const {
    // The caption stands in for an empty URL; the link type and the mail subject shape the rest of
    // the address.
    return BuildLinkAddress(linkType_, url_.empty() ? fromQString(text_) : url_, mailSubject_);
}

void TVettHyperLabel::Click() {
    // A drop-down menu replaces the whole click, so neither OnClick nor the link runs; the menu
    // opens at the label's bottom-left corner, after OnBeforeDropDown.
    if (dropdownMenu_ != nullptr) {
        if (OnBeforeDropDown) OnBeforeDropDown();
        dropdownMenu_->popup(mapToGlobal(QPoint(0, height())));
        return;
    }
    if (OnClick) OnClick();
    // An inactive label is plain text: it must not open an address made from nothing.
    if (active_) openLink();
}

void TVettHyperLabel::openLink() {
    const std::string address = LinkAddress();
    // Nothing to open, as for an ltCUSTOM label, whose address is empty.
    if (address.empty()) return;
    if (linkType_ == ltHTTP) {
        OpenURL(this, address);
    } else {
        // Mail, FTP and news links are handed on without a word when nothing takes them.
        const UrlOpening quietly(address);
    }
}

int TVettHyperLabel::glyphRoom() const {
    // With the default glyph this is 12 + 2 = 14 pixels of width before the caption, and 0 when
    // glyphs are hidden.
    return showGlyphs_ ? GetGlyphSize().width() + kGlyphGap : 0;
}

int TVettHyperLabel::textFlags() const {
    // Alignment and text flags share one int, the form in which both QFontMetrics::boundingRect
    // and QPainter::drawText take them.
    int flags = static_cast<int>(alignment_) | Qt::TextExpandTabs;
    if (wordWrap_) flags |= Qt::TextWordWrap;
    if (showAccelChar_) flags |= Qt::TextShowMnemonic;
    return flags;
}

QSize TVettHyperLabel::captionSize(int availableWidth) const {
    // An empty caption still takes one line, as a label measures a blank.
    const QString caption = text_.isEmpty() ? QStringLiteral(" ") : text_;
    // The width is at least one pixel, so a zero or negative width still gives a rectangle to
    // measure, and the unbounded height lets wrapped text grow downward.
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, qMax(1, availableWidth), QWIDGETSIZE_MAX),
                                                    textFlags(), caption);
    const QMargins margins = contentsMargins();
    // Glyph room and both margins are added to the text width, and the height is the larger of
    // text and glyph; a 15-pixel line beside the 12-pixel glyph gives 15.
    return {
        bounds.width() + glyphRoom() + margins.left() + margins.right(),
        qMax(bounds.height(), showGlyphs_ ? GetGlyphSize().height() : 0) + margins.top() + margins.bottom()};
}

QSize TVettHyperLabel::sizeHint() const {
    // Without wrapping the caption is measured on one unbroken line; with wrapping, at the width
    // left beside the glyph.
    return captionSize(wordWrap_ ? contentsRect().width() - glyphRoom() : QWIDGETSIZE_MAX);
}

int TVettHyperLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    // Layouts pass the whole widget width, so glyph room and margins come off before measuring;
    // the returned height includes the top and bottom margins.
    return captionSize(width - glyphRoom() - margins.left() - margins.right()).height();
}

void TVettHyperLabel::adjustBounds() {
    // The layout is told first, so it learns the new hint even when AutoSize is off.
    updateGeometry();
    if (!autoSize_) return;
    const QSize size = sizeHint();
    // The right edge is read before resize, which keeps the top-left corner. With x 100, width 50
    // and a new width of 80, a right-aligned label moves to 70.
    const int right = x() + width();
    resize(size);
    if (alignment_ & Qt::AlignRight) move(right - size.width(), y());
}

void TVettHyperLabel::applyCursorRule() {
    // The hand cursor appears only on an active label that, under BlankNonActive, also has a
    // caption.
    if (active_ && (!blankNonActive_ || !text_.isEmpty())) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

void TVettHyperLabel::followCaption() {
    // It acts only when the state disagrees with the caption, so its call from paintEvent settles
    // after one repaint.
    if (blankNonActive_ && active_ != !text_.isEmpty()) SetActive(!text_.isEmpty());
}

void TVettHyperLabel::setFontColor(const QColor& color) {
    fontColor_ = color;
    update();
}

bool TVettHyperLabel::clickEventAssigned(Qt::MouseButton button) const {
    return (button == Qt::LeftButton && OnLeftClick) || (button == Qt::RightButton && OnRightClick);
}

void TVettHyperLabel::DrawGlyph(QPainter& canvas, int x, bool hover, int y) {
    // Hover swaps the disc and arrow colours; the ring stays kGlyphColor.
    const QColor inside = hover ? kGlyphColor : QColor(Qt::white);
    const QColor arrow = hover ? QColor(Qt::white) : kGlyphColor;
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 12; ++column) {
            // Each mask cell is one pixel: R the ring, A the arrow, any other cell that is not '.'
            // the inside.
            const char cell = kGlyphMask[row][column];
            if (cell == '.') continue;
            canvas.fillRect(QRect(x + column, y + row, 1, 1), cell == 'R'   ? kGlyphColor
                                                              : cell == 'A' ? arrow
                                                                            : inside);
        }
    }
}

void TVettHyperLabel::paintEvent(QPaintEvent*) {
    followCaption();
    QPainter painter(this);
    QRect area = contentsRect();
    if (showGlyphs_) {
        const QSize glyph = GetGlyphSize();
        if (active_) {
            // The glyph is centred vertically when the area is taller, else pinned to the top; an
            // area 20 high puts a 12-pixel glyph 4 pixels down.
            const int top = area.height() > glyph.height() ? (area.height() - glyph.height()) / 2 : 0;
            DrawGlyph(painter, area.left(), hover_, area.top() + top);
        }
        // The text starts after the glyph room even when an inactive label draws no glyph, so the
        // caption stays put when Active changes.
        area.setLeft(area.left() + glyphRoom());
    }
    // A disabled label ignores the hover and press colours and uses the palette's disabled text
    // colour.
    painter.setPen(isEnabled() ? fontColor_ : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(area, textFlags(), text_);
}

void TVettHyperLabel::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // hover_ is set even when the label is inactive, but only an active label draws the glyph that
    // shows it.
    if (active_) setFontColor(urlColPre_);
    hover_ = true;
    update();
}

void TVettHyperLabel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Leaving always restores the standard colour, also while a button is still held.
    setFontColor(urlColStd_);
    hover_ = false;
    update();
}

void TVettHyperLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const Qt::MouseButton button = event->button();
    // The event is already accepted, so a press on an inactive or disabled label, or with another
    // button, stops here and goes no further.
    if (!active_ || !isEnabled() || (button != Qt::LeftButton && button != Qt::RightButton)) return;
    // The label moves down only when that button has a handler, and pressedDown_ keeps a second
    // press from moving it again.
    if (allowDown_ && clickEventAssigned(button) && !pressedDown_) {
        move(x(), y() + 1);
        pressedDown_ = true;
    }
    setFontColor(urlColPre_);
}

void TVettHyperLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const Qt::MouseButton button = event->button();
    // A QPointer becomes null when its object is deleted, which is the only way to tell afterwards
    // whether Click destroyed the label.
    const QPointer<TVettHyperLabel> alive(this);
    // A release outside the label is no click, but the label still comes back up below.
    if (button == Qt::LeftButton && rect().contains(event->position().toPoint())) Click();
    // A click handler may close the form and destroy the label with it.
    if (alive == nullptr || !active_ || !isEnabled()) return;
    // Only a label that went down comes back up, so it never creeps across the form.
    if (pressedDown_) {
        move(x(), y() - 1);
        pressedDown_ = false;
    }
    // OnLeftClick runs after Click's OnClick and link, and only while the label is still active
    // and enabled.
    if (button == Qt::LeftButton && OnLeftClick) OnLeftClick();
    if (button == Qt::RightButton && OnRightClick) OnRightClick();
}

void TVettHyperLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new font changes the measured caption, and with it the size.
    if (event->type() == QEvent::FontChange) adjustBounds();
}

}  // namespace tw
