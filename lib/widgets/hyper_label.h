#pragma once

#include <QColor>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "lib/link_address.h"

class QPainter;

namespace tw {

// A label that behaves like a link: a hand cursor, a hover colour, a small round
// glyph with a down arrow before the caption, a pressed look, separate left- and
// right-click events, an optional drop-down menu, and, by its LinkType, opening a
// web, mail, FTP or news address. The caption is drawn in URLColStd, or URLColPre
// while the pointer is over the label or a button is held on it.
class TVettHyperLabel : public QWidget {
    Q_OBJECT

  public:
    explicit TVettHyperLabel(QWidget* parent = nullptr);
    explicit TVettHyperLabel(const QString& text, QWidget* parent = nullptr);

    // The caption and how it is laid out, as a plain label has them.
    QString text() const { return text_; }
    void setText(const QString& text);
    Qt::Alignment alignment() const { return alignment_; }  // horizontal and vertical
    void setAlignment(Qt::Alignment alignment);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    // With AutoSize (the default) the label takes the size of its caption and
    // glyph; a right-aligned label keeps its right edge.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    // "&x" underlines x (the default); without it "&" is drawn as it stands.
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool show);
    // A transparent label (the default) leaves its background as it is.
    bool Transparent() const { return !autoFillBackground(); }
    void SetTransparent(bool transparent);

    bool Active() const { return active_; }
    void SetActive(bool active);
    // Active exactly while the caption is not empty.
    bool BlankNonActive() const { return blankNonActive_; }
    void SetBlankNonActive(bool blankNonActive);
    bool AllowDown() const { return allowDown_; }
    void SetAllowDown(bool allowDown);
    bool ShowGlyphs() const { return showGlyphs_; }
    void SetShowGlyphs(bool show);
    QColor URLColStd() const { return urlColStd_; }
    void SetURLColStd(const QColor& color);
    QColor URLColPre() const { return urlColPre_; }
    void SetURLColPre(const QColor& color);
    TLinkType LinkType() const { return linkType_; }
    void SetLinkType(TLinkType type) { linkType_ = type; }
    // The link target; the caption when empty.
    const std::string& URL() const { return url_; }
    void SetURL(const std::string& url) { url_ = url; }
    const std::string& MailSubject() const { return mailSubject_; }
    void SetMailSubject(const std::string& subject) { mailSubject_ = subject; }
    // A menu a click shows below the label instead of opening the link. Cleared
    // when the menu is destroyed.
    QMenu* DropdownMenu() const { return dropdownMenu_; }
    void SetDropdownMenu(QMenu* menu) { dropdownMenu_ = menu; }
    bool Hover() const { return hover_; }

    // Events; an assigned OnLeftClick or OnRightClick also gives its button the
    // pressed look.
    std::function<void()> OnClick;
    std::function<void()> OnLeftClick;
    std::function<void()> OnRightClick;
    std::function<void()> OnBeforeDropDown;

    // The address a click opens (empty for ltCUSTOM).
    std::string LinkAddress() const;
    // A left click: the drop-down menu when there is one, else OnClick and then,
    // while the label is Active, its link.
    virtual void Click();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return wordWrap_; }
    int heightForWidth(int width) const override;

    static constexpr int kGlyphGap = 2;
    static const QColor kGlyphColor;

  protected:
    // The 12 x 12 glyph with its top-left corner at (X, Y): a navy ring around a
    // white disc with a navy down arrow, or under the pointer a navy disc with a
    // white arrow.
    virtual void DrawGlyph(QPainter& canvas, int x, bool hover, int y);
    virtual QSize GetGlyphSize() const { return {12, 12}; }

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    int glyphRoom() const;
    int textFlags() const;
    QSize captionSize(int availableWidth) const;
    void adjustBounds();
    void applyCursorRule();
    void followCaption();
    void setFontColor(const QColor& color);
    bool clickEventAssigned(Qt::MouseButton button) const;
    void openLink();

    QString text_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap_ = false;
    bool autoSize_ = true;
    bool showAccelChar_ = true;
    bool active_ = true;
    bool blankNonActive_ = false;
    bool allowDown_ = true;
    bool showGlyphs_ = true;
    bool hover_ = false;
    bool pressedDown_ = false;
    QColor urlColStd_ = Qt::black;
    QColor urlColPre_ = Qt::blue;
    QColor fontColor_ = Qt::black;
    TLinkType linkType_ = ltCUSTOM;
    std::string url_;
    std::string mailSubject_;
    QPointer<QMenu> dropdownMenu_;
};

}  // namespace tw
