/*
 * Support for the desktop GUI tests: ModalAnswers queues answers for modal windows and, from a 10
 * ms timer that also fires inside a modal window's own event loop, gives the next queued answer to
 * each newly active modal window, recording the text of each message box it answers. A window
 * still open 5 seconds after its answer is reported on stderr and rejected, so a test does not
 * hang on it. The remaining functions fill in file dialogs, build paths in the temporary
 * directory, and read PDF files by running the pdfinfo and pdftotext programs.
 */
#include "print/desktop/tests/gui_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>

namespace tw::testing {

ModalAnswers::ModalAnswers() {
    // The timer keeps firing while QDialog::exec or a message box blocks the test, which is how
    // answers reach windows the test cannot reach itself.
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

ModalAnswers::~ModalAnswers() = default;

void ModalAnswers::add(std::function<void(QWidget*)> answer) {
    answers_.push_back(std::move(answer));
}

void ModalAnswers::pressInMessageBox(const QString& text) {
    add([this, text](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box) {
            // A window of another kind is recorded under its class name, so a test that expected a
            // message box sees what came up instead.
            messages_.push_back(QString("(not a message box: %1)").arg(window->metaObject()->className()));
            qobject_cast<QDialog*>(window)->reject();
            return;
        }
        messages_.push_back(box->text());
        for (QAbstractButton* button : box->buttons()) {
            // An empty text presses the first button; "&" is stripped, so "&Yes" matches "Yes".
            // With no match the box is rejected.
            if (text.isEmpty() || button->text().remove('&') == text) {
                button->click();
                return;
            }
        }
        box->reject();
    });
}

void ModalAnswers::chooseFile(const QString& path) {
    add([path](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (!dialog) {
            qobject_cast<QDialog*>(window)->reject();
            return;
        }
        typeFileName(dialog, path);
        static_cast<QDialog*>(dialog)->accept();
    });
}

void ModalAnswers::cancel() {
    add([](QWidget* window) {
        if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
    });
}

void ModalAnswers::poll() {
    constexpr qint64 kStuckAfter = 5000;
    QWidget* window = QApplication::activeModalWidget();
    // An answered window still active after 5000 ms is reported and rejected, and the clock
    // restarts so the report repeats only every 5 seconds.
    if (window && window == answered_ && answeredFor_.elapsed() > kStuckAfter) {
        std::fprintf(stderr, "ModalAnswers: %s \"%s\" stayed open after its answer\n",
                     window->metaObject()->className(), qPrintable(window->windowTitle()));
        if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
        answeredFor_.restart();
        return;
    }
    // Each window gets one answer; it stays the answered one until another modal window becomes
    // active. With the queue empty, windows are left alone.
    if (!window || window == answered_ || answers_.empty()) return;
    answered_ = window;
    answeredFor_.start();
    // The answer is taken off the queue before it runs, so a poll from a nested event loop started
    // by the answer sees the next one.
    const std::function<void(QWidget*)> answer = std::move(answers_.front());
    answers_.pop_front();
    answer(window);
}

void typeFileName(QFileDialog* dialog, const QString& path) {
    dialog->selectFile(path);
    // Qt's own file dialog keeps the typed name in a line edit called "fileNameEdit"; when one is
    // found it is filled too, so accepting the dialog picks up the path.
    if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(path);
}

std::string tempPath(const std::string& name) {
    return QDir::tempPath().toStdString() + "/" + name;
}

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Waits up to 30 seconds; whatever the process printed is returned, which is empty if the
    // program could not be started.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

QString pdfInfo(const std::string& file) {
    return run("pdfinfo", {QString::fromStdString(file)});
}

int pdfPageCount(const std::string& file) {
    const QRegularExpressionMatch pages = QRegularExpression(R"(Pages:\s+(\d+))").match(pdfInfo(file));
    // -1 when pdfinfo printed no "Pages:" line, as for a missing program or an unreadable file.
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

std::vector<std::string> pdfPageTexts(const std::string& file) {
    QStringList pages = run("pdftotext", {QString::fromStdString(file), "-"}).split('\f');
    // pdftotext ends each page with a form feed, so splitting leaves an empty piece after the last
    // page, which is dropped; each page's whitespace is then collapsed to single spaces.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    std::vector<std::string> texts;
    for (const QString& page : pages)
        texts.push_back(page.simplified().toStdString());
    return texts;
}

}  // namespace tw::testing
