#pragma once

#include <QColor>
#include <QFrame>
#include <QPushButton>
#include <QString>

class QLabel;
class QVBoxLayout;

// What the settings pages share in looks: a framed panel under a gradient caption
// (as the monitor page's panels), the Save button, and the pop-up note that opens
// from a "More Information" link.
namespace tw {

// A white panel framed as the monitor page's panels, its caption in bold white on
// a gradient from left to right. Its controls go into Body().
class CaptionedPanel : public QFrame {
    Q_OBJECT

  public:
    CaptionedPanel(const char* name, const QString& caption, const QColor& from, const QColor& to,
                   QWidget* parent);
    QWidget* Body() const { return body_; }
    QVBoxLayout* BodyLayout() const { return bodyLayout_; }

  private:
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
};

// A white background, as the console's pages have.
void PaintWhite(QWidget& page);

// The page's own "Save" button (glow look), named AdvGlowButton2.
QPushButton* MakeSaveButton(QWidget* page);

// A note in the info-tip colour that pops up over the page, as wide as given and as
// high as its text, and goes when the user clicks elsewhere or presses Escape.
class HtmlPopup : public QFrame {
    Q_OBJECT

  public:
    HtmlPopup(int width, QWidget* parent);
    // Shows Html with its top-left corner at Position (screen coordinates), kept on
    // the screen.
    void ShowAt(const QString& html, QPoint position);
    QString Text() const;

  private:
    QLabel* label_;
    int width_;
};

}  // namespace tw
