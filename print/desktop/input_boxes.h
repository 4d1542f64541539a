#pragma once

#include <QString>

class QWidget;

namespace tw {

// Small modal input boxes laid out in dialog units of their font (a quarter of the
// average letter width across, an eighth of the text height down).

// The masked password box: Prompt over an edit holding Value (all of it
// selected), OK and Cancel. With OK, Value takes the edit's text and the result
// is true; otherwise Value stays as it was.
bool PasswordBox(const QString& caption, const QString& prompt, QString& value, QWidget* parent = nullptr);

// The number box: Prompt over a spin edit holding Value within Minimum..Maximum,
// OK and Cancel; like the password box otherwise.
bool NumberBox(const QString& caption, const QString& prompt, int& value, int minimum, int maximum,
               QWidget* parent = nullptr);

}  // namespace tw
