#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// Message boxes and the running of user actions in the forms.
namespace tw {

// Shows Text in a modal message box of the kind Icon (warning, error,
// information) with an OK button, titled after the kind.
void MessageDlg(QWidget* parent, const QString& text, QMessageBox::Icon icon);

// Where MessageDlg shows its boxes instead, until the returned presenter is put
// back (tests record what would be shown).
using MessagePresenter = std::function<void(QWidget* parent, const QString& text, QMessageBox::Icon icon)>;
MessagePresenter SetMessagePresenter(MessagePresenter presenter);

// Asks Text in a modal box with Yes (the default) and No; true for Yes.
bool AskYesNo(QWidget* parent, const QString& text);

// Where AskYesNo asks instead, until the returned one is put back (tests answer).
using QuestionPresenter = std::function<bool(QWidget* parent, const QString& text)>;
QuestionPresenter SetQuestionPresenter(QuestionPresenter presenter);

// Runs a user action: an EAbort ends it in silence; any other exception's
// message is shown as an error (EActionFailed is the one actions throw). Nothing
// leaves this call, so slots can run their work through it. True when the action
// ran to its end.
bool RunUserAction(QWidget* parent, const std::function<void()>& action);

}  // namespace tw
