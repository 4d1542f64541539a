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

ReminderPanel::Colours ReminderPanel::coloursOf(PanelStyle style) {
    if (style == PanelStyle::Office2003Blue) {
        return {QColor(227, 239, 255), QColor(171, 203, 247), QColor(203, 225, 252), QColor(89, 135, 214),
                QColor(255, 255, 255)};
    }
    return {QColor(243, 243, 247), QColor(208, 208, 224), QColor(232, 232, 240), QColor(160, 159, 190),
            QColor(255, 255, 255)};
}

void ReminderPanel::setPanelStyle(PanelStyle style) {
    colours_ = coloursOf(style);
    update();
}

void ReminderPanel::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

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
    // A shade under the text keeps it readable on the light end of the gradient.
    painter.setPen(QColor(0, 0, 0, 110));
    painter.drawText(textArea.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft, caption_);
    painter.setPen(colours_.captionText);
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, caption_);

    painter.setPen(kBorder);
    painter.drawRect(all.adjusted(0, 0, -1, -1));
}

void ReminderPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || event->position().y() >= captionHeight()) return;
    // The window manager moves the window when it can; otherwise it follows the mouse.
    QWindow* window = this->window()->windowHandle();
    if (window != nullptr && window->startSystemMove()) return;
    dragging_ = true;
    dragOffset_ = event->globalPosition().toPoint() - this->window()->pos();
}

void ReminderPanel::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) window()->move(event->globalPosition().toPoint() - dragOffset_);
}

void ReminderPanel::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

}  // namespace tw
