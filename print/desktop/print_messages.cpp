/*
 * Builds the print windows' message boxes with QMessageBox, each one modal through exec and
 * captioned with the application's display name. ShowPrintError moves a report document error's
 * detail into the informative text.
 */
#include "print/desktop/print_messages.h"

#include <QGuiApplication>

#include "print/document/report_doc_error.h"

namespace tw {

void ShowPrintMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& details) {
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.setInformativeText(details);
    box.exec();
}

void ShowPrintError(QWidget* parent, const std::exception& error) {
    const QString text = QString::fromStdString(error.what());
    QString details;
    if (const auto* document = dynamic_cast<const EReportDocError*>(&error)) {
        details = QString::fromStdString(document->Detail());
        // A detail already quoted in the message would show twice, so it is dropped. For example,
        // the text "Bad page in a.rdf" with the detail "a.rdf" leaves no details.
        if (text.contains(details)) details.clear();
    }
    ShowPrintMessage(parent, QMessageBox::Critical, text, details);
}

bool AskPrintQuestion(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace tw
