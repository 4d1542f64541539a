#pragma once

#include <QPixmap>
#include <QWidget>

namespace tw {

// A panel whose background is a picture stretched over the whole of it.
class TPicturePanel : public QWidget {
  public:
    explicit TPicturePanel(const QString& pictureName, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString pictureName_;
    QPixmap scaled_;
};

}  // namespace tw
