#pragma once

#include <QLabel>

namespace tw {

// A one-line label for a name that may be long (a report's title, a printer's or
// a file's name): it asks for room for the whole text, makes do with less by
// ending what it shows in "…", and always holds the whole text as its hint.
class ElidingLabel : public QLabel {
  public:
    using QLabel::QLabel;

    // The text, and the same as the hint.
    void SetFullText(const QString& text);
    // What fits of the text in the label's present width.
    QString ShownText() const;

    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tw
