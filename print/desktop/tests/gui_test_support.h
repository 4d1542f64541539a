#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

namespace tw::testing {

// Answers modal windows as they come up, as the user would: each answer, in
// order, gets the next window that turns modal. Windows are looked for while an
// event loop runs (a modal window runs one). A window that its answer did not
// close is named on stderr and closed after a few seconds, so that a test fails
// rather than hangs.
class ModalAnswers {
  public:
    ModalAnswers();
    ~ModalAnswers();

    void add(std::function<void(QWidget*)> answer);
    // A message box: its text is recorded and the button with Text pressed (the
    // first button when Text is empty).
    void pressInMessageBox(const QString& text = QString());
    // A file dialog: chooses the file and accepts.
    void chooseFile(const QString& path);
    void cancel();

    bool allAnswered() const { return answers_.empty(); }
    const QStringList& messages() const { return messages_; }

  private:
    void poll();

    QTimer timer_;
    std::deque<std::function<void(QWidget*)>> answers_;
    QPointer<QWidget> answered_;
    QElapsedTimer answeredFor_;
    QStringList messages_;
};

// Chooses the file in an open file dialog as a person would: selected and typed
// into the name field (selectFile alone leaves a focused name field as it was).
void typeFileName(QFileDialog* dialog, const QString& path);

std::string tempPath(const std::string& name);

// What pdfinfo says, and the text of each page of a PDF file (pdftotext).
QString pdfInfo(const std::string& file);
int pdfPageCount(const std::string& file);
std::vector<std::string> pdfPageTexts(const std::string& file);

}  // namespace tw::testing
