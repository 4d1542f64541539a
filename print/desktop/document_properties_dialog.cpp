/*
 * Builds and runs the dialog that collects a report document's title, author, optional password,
 * output route and file name before it is saved. The constructor lays the controls out in a grid
 * and ties the check box to the password labels. It wires the buttons to accept, reject and
 * browse, and filters Enter on the fields. The setters fill in defaults before exec. accept checks
 * the entries and stores properties_, outputMethod_ and outputFile_ only when they hold, and the
 * getters read those after the dialog closes. reject empties outputFile_.
 */
#include "print/desktop/document_properties_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lib/widgets/radio_group.h"
#include "print/desktop/core/document_names.h"
#include "print/desktop/print_messages.h"

namespace tw {
namespace {

// Applies to the title, the author and both password edits; the file name edit has no such limit.
constexpr int kMaxTextLength = 30;
constexpr QSize kFormSize(352, 310);
// The filter the Browse button's save dialog offers.
const QString kDocumentFilter = QStringLiteral("Report Document Format (*.rdf)");

QLineEdit* limitedEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(kMaxTextLength);
    return edit;
}

}  // namespace

TFrmPrnRDFProp::TFrmPrnRDFProp(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmPrnRDFProp");
    setWindowTitle("RDF Properties");
    resize(kFormSize);

    edtTitle = limitedEdit("edtTitle", this);
    edtAuthor = limitedEdit("edtAuthor", this);
    chkEncrypt = new QCheckBox("Use encryption", this);
    chkEncrypt->setObjectName("chkEncrypt");
    lblPassword = new QLabel("Password :", this);
    // Both labels start disabled to match the unchecked box, and the toggled signal keeps them in
    // step afterwards. Only the labels follow the box; the password edits stay enabled either way.
    lblPassword->setEnabled(false);
    edtPassword = limitedEdit("edtPassword", this);
    edtPassword->setEchoMode(QLineEdit::Password);
    lblConfirm = new QLabel("Confirm password :", this);
    lblConfirm->setEnabled(false);
    edtConfirm = limitedEdit("edtConfirm", this);
    edtConfirm->setEchoMode(QLineEdit::Password);
    connect(chkEncrypt, &QCheckBox::toggled, this, [this](bool on) {
        lblPassword->setEnabled(on);
        lblConfirm->setEnabled(on);
    });

    rgOutput = new RadioGroup("Save location:", this);
    rgOutput->setObjectName("rgOutput");
    rgOutput->SetItems({"File", "Send via email", "Send via email (With Leafview)"});
    // omFile is index 0, the "File" item, so the OutputMethods order must match the order of the
    // items.
    rgOutput->SetItemIndex(omFile);

    edtFileName = new QLineEdit(this);
    edtFileName->setObjectName("edtFileName");
    btnBrowse = new QPushButton("...", this);
    btnBrowse->setObjectName("btnBrowse");
    btnBrowse->setAutoDefault(false);
    // The width of four dots plus 16 pixels keeps the "..." button narrow in any font.
    btnBrowse->setFixedWidth(btnBrowse->fontMetrics().horizontalAdvance("....") + 16);
    connect(btnBrowse, &QPushButton::clicked, this, &TFrmPrnRDFProp::browse);

    btnOK = new QPushButton("&OK", this);
    btnOK->setObjectName("btnOK");
    // OK is the dialog's default button. Browse and Cancel have auto-default off, so focusing them
    // does not move the default away from OK.
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TFrmPrnRDFProp::accept);
    btnCancel = new QPushButton("&Cancel", this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmPrnRDFProp::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("Title :", this), 0, 0);
    fields->addWidget(edtTitle, 0, 1, 1, 2);
    fields->addWidget(new QLabel("Author :", this), 1, 0);
    fields->addWidget(edtAuthor, 1, 1, 1, 2);
    fields->addWidget(chkEncrypt, 2, 1, 1, 2);
    fields->addWidget(lblPassword, 3, 0);
    fields->addWidget(edtPassword, 3, 1, 1, 2);
    fields->addWidget(lblConfirm, 4, 0);
    fields->addWidget(edtConfirm, 4, 1, 1, 2);
    fields->addWidget(rgOutput, 5, 0, 1, 3);
    fields->addWidget(new QLabel("Filename:", this), 6, 0);
    fields->addWidget(edtFileName, 6, 1);
    fields->addWidget(btnBrowse, 6, 2);
    fields->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);

    // Enter is caught on each of these six fields, the check box included. The buttons and the
    // radio group are not filtered, so Enter there reaches the dialog as usual.
    for (QWidget* field : {static_cast<QWidget*>(edtTitle), static_cast<QWidget*>(edtAuthor),
                           static_cast<QWidget*>(chkEncrypt), static_cast<QWidget*>(edtPassword),
                           static_cast<QWidget*>(edtConfirm), static_cast<QWidget*>(edtFileName)}) {
        field->installEventFilter(this);
    }
    edtTitle->setFocus();
}

void TFrmPrnRDFProp::SetFileName(const std::string& fileName) {
    edtFileName->setText(QString::fromStdString(fileName));
}

void TFrmPrnRDFProp::SetDocumentTitle(const std::string& title) {
    edtTitle->setText(QString::fromStdString(title));
}

void TFrmPrnRDFProp::SetOutputMethod(int method) {
    rgOutput->SetItemIndex(method);
}

bool TFrmPrnRDFProp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Consuming the key keeps it from reaching the dialog, where it would press the default OK
        // button and close the form halfway through.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmPrnRDFProp::warn(const QString& text) {
    ShowPrintMessage(this, QMessageBox::Warning, text);
}

void TFrmPrnRDFProp::accept() {
    DocumentProperties properties;
    if (chkEncrypt->isChecked()) {
        // Each failed check shows a warning and returns before QDialog::accept, so the dialog
        // stays open and nothing is stored.
        if (edtPassword->text().isEmpty()) return warn("A password is required.");
        if (edtConfirm->text() != edtPassword->text()) {
            return warn("Password confirmation fail. Please re-enter the passwords.");
        }
        properties.encrypted = true;
        properties.key = edtPassword->text().toStdString();
    }
    // Without a name there is nowhere to write the document, whatever its road.
    const QString name = edtFileName->text();
    if (name.trimmed().isEmpty()) return warn("File name is required");
    // The name the document gets is the one whose overwriting is asked about.
    const std::string file = WithExtension(name.toStdString(), ".rdf");
    if (QFileInfo::exists(QString::fromStdString(file)) &&
        !AskPrintQuestion(this, "Overwrite existing file?")) {
        return;
    }
    properties.title = edtTitle->text().toStdString();
    properties.author = edtAuthor->text().toStdString();
    // The results are written only after every check has passed. A failed check or a refused
    // overwrite leaves the earlier results unchanged.
    properties_ = properties;
    outputMethod_ = rgOutput->ItemIndex();
    outputFile_ = file;
    QDialog::accept();
}

void TFrmPrnRDFProp::reject() {
    // An empty OutputFile is how the caller learns that nothing is to be written.
    outputFile_.clear();
    QDialog::reject();
}

void TFrmPrnRDFProp::browse() {
    // The save dialog starts in the folder of the present file name; a relative name is resolved
    // against the working directory.
    const QString folder = QFileInfo(edtFileName->text()).absolutePath();
    const QString chosen =
        QFileDialog::getSaveFileName(this, "Save As", folder + "/document.rdf", kDocumentFilter, nullptr,
                                     QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty()) edtFileName->setText(chosen);
}

}  // namespace tw
