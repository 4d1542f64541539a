#pragma once

#include <QTimer>
#include <QWidget>

// A small turning ring of dots that shows work under way.
namespace tw {

class BusyIndicator : public QWidget {
    Q_OBJECT

  public:
    explicit BusyIndicator(QWidget* parent = nullptr);

    // On: the dots turn; off: they stand still.
    void SetActive(bool active);
    bool Active() const { return timer_.isActive(); }
    // One step of the turn, as the timer makes it.
    void Tick();

    QSize sizeHint() const override { return {20, 20}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QTimer timer_;
    int step_ = 0;
};

// The picture of the welcome panel: a report sheet with a pulse line.
QPixmap ReportPicture(int size);

}  // namespace tw
