/*
 * Shows message boxes and yes/no questions, each through a replaceable presenter held in a
 * function-local static, and runs user actions so that no exception escapes them. When a presenter
 * is set, MessageDlg and AskYesNo hand it the call and show nothing themselves. RunUserAction
 * reports its failures through MessageDlg, so a replaced message presenter sees those too.
 */
#include "lib/widgets/user_action.h"

#include <exception>
#include <utility>

#include "lib/action_errors.h"

namespace tw {
namespace {

// The static is built on first use, so no static initialisation order matters; it stays empty
// until SetMessagePresenter gives it a function.
MessagePresenter& presenter() {
    static MessagePresenter current;
    return current;
}

QuestionPresenter& questionPresenter() {
    static QuestionPresenter current;
    return current;
}

// Any icon other than the three named, such as Information or NoIcon, gets the "Information"
// title.
QString titleOf(QMessageBox::Icon icon) {
    switch (icon) {
        case QMessageBox::Warning:
            return QMessageBox::tr("Warning");
        case QMessageBox::Critical:
            return QMessageBox::tr("Error");
        case QMessageBox::Question:
            return QMessageBox::tr("Confirm");
        default:
            return QMessageBox::tr("Information");
    }
}

}  // namespace

void MessageDlg(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    if (presenter()) {
        presenter()(parent, text, icon);
        return;
    }
    QMessageBox box(icon, titleOf(icon), text, QMessageBox::Ok, parent);
    box.exec();
}

// std::exchange stores the replacement and returns the previous presenter so the caller can
// restore it. An empty function brings back the real boxes.
MessagePresenter SetMessagePresenter(MessagePresenter replacement) {
    return std::exchange(presenter(), std::move(replacement));
}

bool AskYesNo(QWidget* parent, const QString& text) {
    if (questionPresenter()) return questionPresenter()(parent, text);
    QMessageBox box(QMessageBox::Question, titleOf(QMessageBox::Question), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

QuestionPresenter SetQuestionPresenter(QuestionPresenter replacement) {
    return std::exchange(questionPresenter(), std::move(replacement));
}

// EAbort is caught first, so it ends the action in silence even if it is also a std::exception.
// Every failing path falls through to return false.
bool RunUserAction(QWidget* parent, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception& failure) {
        MessageDlg(parent, QString::fromUtf8(failure.what()), QMessageBox::Critical);
    } catch (...) {
        MessageDlg(parent, QMessageBox::tr("The action failed for an unknown reason."),
                   QMessageBox::Critical);
    }
    return false;
}

}  // namespace tw
