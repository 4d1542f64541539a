#pragma once

#include <QMessageBox>
#include <QString>
#include <exception>

namespace tw {

// The message boxes of the print windows, captioned with the program's name.
// Details, when given, stand under the text.
void ShowPrintMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                      const QString& details = QString());

// A failed action's error: its message, and for a report document file what
// exactly was wrong with which file.
void ShowPrintError(QWidget* parent, const std::exception& error);

// A confirmation with Yes and No; true for Yes.
bool AskPrintQuestion(QWidget* parent, const QString& text);

}  // namespace tw
