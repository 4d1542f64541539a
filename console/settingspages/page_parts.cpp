/*
 * Builds the shared look of the settings pages: a captioned panel whose controls go into a body
 * widget under a 22-pixel gradient caption, a white page background, the styled Save button, and a
 * rich-text pop-up note. Each helper creates its widgets with the given parent as their Qt owner
 * and returns the raw pointer. HtmlPopup is created hidden and is sized only in ShowAt, which sets
 * the text first and then measures it, so the height always follows the latest text.
 */
#include "console/settingspages/page_parts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace tw {
namespace {

// Fixed height of every panel's caption; the body below it takes the rest of the panel.
constexpr int kCaptionHeight = 22;

}  // namespace

CaptionedPanel::CaptionedPanel(const char* name, const QString& caption, const QColor& from, const QColor& to,
                               QWidget* parent)
    : QFrame(parent), body_(new QWidget(this)), bodyLayout_(new QVBoxLayout(body_)) {
    setObjectName(QString::fromLatin1(name));
    // The selector names the frame's own object name, so the white fill and border stay on this
    // frame alone; the caption QLabel and any QFrame in the body are QFrames too and would
    // otherwise take them.
    setStyleSheet(QStringLiteral("QFrame#%1 { background: #ffffff; border: 1px solid #b4c0c6; }")
                      .arg(QString::fromLatin1(name)));
    auto* title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("%1Caption").arg(QString::fromLatin1(name)));
    title->setFixedHeight(kCaptionHeight);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(
        QStringLiteral("color: #ffffff; font-weight: bold; background: qlineargradient(x1:0, y1:0, "
                       "x2:1, y2:0, stop:0 %1, stop:1 %2);")
            .arg(from.name(), to.name()));
    auto* layout = new QVBoxLayout(this);
    // One-pixel margins keep the stylesheet's one-pixel border visible around the caption and the
    // body.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(body_);
    bodyLayout_->setContentsMargins(8, 6, 8, 8);
    bodyLayout_->setSpacing(6);
}

void PaintWhite(QWidget& page) {
    // Without auto-fill the palette's Window colour is never painted, so the white set below would
    // not show.
    page.setAutoFillBackground(true);
    QPalette white = page.palette();
    white.setColor(QPalette::Window, Qt::white);
    page.setPalette(white);
}

QPushButton* MakeSaveButton(QWidget* page) {
    auto* button = new QPushButton(QObject::tr("Save"), page);
    button->setObjectName(QStringLiteral("AdvGlowButton2"));
    button->setMinimumSize(88, 28);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid #8fa3b3; border-radius: 3px; padding: 4px 16px; color: #1f2a30;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfd, stop:1 #d9e0e6); }"
        "QPushButton:hover { border-color: #d9b45a;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff7dc, stop:1 #ffd98a); }"
        "QPushButton:pressed { border-color: #c2913a;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbd38a, stop:1 #f5b04a); }"));
    return button;
}

HtmlPopup::HtmlPopup(int width, QWidget* parent)
    : QFrame(parent, Qt::Popup), label_(new QLabel(this)), width_(width) {
    setObjectName(QStringLiteral("HTMLPopup"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    label_->setTextFormat(Qt::RichText);
    label_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(label_);
    // Starts hidden; only ShowAt shows it.
    hide();
}

void HtmlPopup::ShowAt(const QString& html, QPoint position) {
    label_->setText(html);
    const QMargins margins = layout()->contentsMargins();
    // The label gets the popup's width less the layout margins and the frame on both sides.
    // Example: width 300, margins 6 and 6, frame 1 gives a label 286 wide; its height at that
    // width plus 4, 6 and 2 gives the popup's height.
    const int labelWidth = width_ - margins.left() - margins.right() - 2 * frameWidth();
    const int height =
        label_->heightForWidth(labelWidth) + margins.top() + margins.bottom() + 2 * frameWidth();
    resize(width_, height);
    if (const QScreen* screen = QGuiApplication::screenAt(position)) {
        const QRect area = screen->availableGeometry();
        // Keeps the whole note on the screen's available area: with an area from 0 to 1919 and
        // width 300, x 1800 becomes 1619. std::max keeps the upper bound no lower than the left
        // edge when the note is wider than the area, as std::clamp needs. With no screen at the
        // position, the point is used as given.
        position.setX(std::clamp(position.x(), area.left(), std::max(area.left(), area.right() - width_)));
        position.setY(std::clamp(position.y(), area.top(), std::max(area.top(), area.bottom() - height)));
    }
    move(position);
    show();
}

QString HtmlPopup::Text() const {
    return label_->text();
}

}  // namespace tw
