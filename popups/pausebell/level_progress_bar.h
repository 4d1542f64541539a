#pragma once

#include <QColor>
#include <QWidget>

namespace tw {

// The reminder's progress bar: a sunken track from 0 to its maximum filled with
// blocks of one level colour, in twenty steps. Positions outside the range are held
// at its ends.
class LevelProgressBar : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kSteps = 20;

    explicit LevelProgressBar(QWidget* parent = nullptr);

    int maximum() const { return maximum_; }
    // At least 1; the position is held to the new range.
    void setMaximum(int maximum);
    int position() const { return position_; }
    void setPosition(qint64 position);
    void setLevelColour(const QColor& colour);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int maximum_ = 100;
    int position_ = 0;
    QColor colour_ = Qt::red;
};

}  // namespace tw
