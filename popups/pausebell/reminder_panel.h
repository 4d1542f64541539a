#pragma once

#include <QColor>
#include <QWidget>

#include "popups/pausebell/core/reminder_setup.h"

namespace tw {

// The reminder's panel: a vertical gradient face with a one-pixel grey border and
// a caption strip at the top holding the heading, coloured by its style. A press
// with the left button on the caption lets the user drag the whole reminder.
class ReminderPanel : public QWidget {
    Q_OBJECT

  public:
    explicit ReminderPanel(QWidget* parent = nullptr);

    void setPanelStyle(PanelStyle style);
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    int captionHeight() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    struct Colours {
        QColor faceTop, faceBottom, captionTop, captionBottom, captionText;
    };
    static Colours coloursOf(PanelStyle style);

    Colours colours_;
    QString caption_;
    bool dragging_ = false;
    QPoint dragOffset_;
};

}  // namespace tw
