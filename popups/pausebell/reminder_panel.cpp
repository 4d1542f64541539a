/*
 * Draws the reminder's panel. It has a gradient face, a caption strip whose height follows the
 * bold font, the caption with a light offset shadow, and a grey border. The style chosen switches
 * between two colour sets. The caption strip is also the handle for moving the window: a left
 * press there asks the window system to move it, or else starts a drag that mouse moves follow
 * until release.
 */
#include "popups/pausebell/reminder_panel.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace tw {
namespace {

constexpr int kCaptionIndent = 2;
const QColor kBorder(128, 128, 128);

}  // namespace

ReminderPanel::ReminderPanel(QWidget* parent)
    : QWidget(parent), colours_(coloursOf(PanelStyle::Office2003Silver)) {
    setObjectName("panel1");
}

// Any style other than Office2003Blue gets the silver colours.
ReminderPanel::Colours ReminderPanel::coloursOf(PanelStyle style) {
    if (style == PanelStyle::Office2003Blue) {
        return {QColor(227, 239, 255), QColor(171, 203, 247), QColor(221, 236, 254), QColor(129, 169, 226),
                QColor(0, 30, 90)};
    }
    return {QColor(243, 243, 247), QColor(208, 208, 224), QColor(240, 240, 246), QColor(177, 176, 204),
            QColor(35, 35, 60)};
}

void ReminderPanel::setPanelStyle(PanelStyle style) {
    colours_ = coloursOf(style);
    update();
}

void ReminderPanel::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

// The bold font's height plus 5. Painting and mousePressEvent both use it, so the area that starts
// a drag is exactly the painted strip.
int ReminderPanel::captionHeight() const {
    QFont bold = font();
    bold.setBold(true);
    return QFontMetrics(bold).height() + 5;
}

void ReminderPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect all = rect();
    QLinearGradient face(0, 0, 0, all.height());
    face.setColorAt(0, colours_.faceTop);
    face.setColorAt(1, colours_.faceBottom);
    painter.fillRect(all, face);

    const QRect strip(0, 0, all.width(), captionHeight());
    QLinearGradient caption(0, 0, 0, strip.height());
    caption.setColorAt(0, colours_.captionTop);
    caption.setColorAt(1, colours_.captionBottom);
    painter.fillRect(strip, caption);

    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const QRect textArea = strip.adjusted(kCaptionIndent + 3, 0, -3, 0);
    // A light line under the text lifts it off the darker end of the gradient.
    painter.setPen(QColor(255, 255, 255, 150));
    // Drawn one pixel down and right first, so the real caption lands on top of it.
    painter.drawText(textArea.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft, caption_);
    painter.setPen(colours_.captionText);
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, caption_);

    painter.setPen(kBorder);
    painter.drawRect(all.adjusted(0, 0, -1, -1));
}

void ReminderPanel::mousePressEvent(QMouseEvent* event) {
    // Only a left press inside the caption strip moves the window.
    if (event->button() != Qt::LeftButton || event->position().y() >= captionHeight()) return;
    // The window manager moves the window when it can; otherwise it follows the mouse.
    QWindow* window = this->window()->windowHandle();
    // When startSystemMove succeeds the window system does the move and dragging_ stays false.
    if (window != nullptr && window->startSystemMove()) return;
    dragging_ = true;
    // Keeps where the press was relative to the window's corner so the window does not jump. A
    // press at (500,300) on a window at (480,290) gives an offset of (20,10), so moving the mouse
    // to (600,400) puts the window at (580,390).
    dragOffset_ = event->globalPosition().toPoint() - this->window()->pos();
}

void ReminderPanel::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) window()->move(event->globalPosition().toPoint() - dragOffset_);
}

// Any button's release ends a drag.
void ReminderPanel::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

}  // namespace tw
