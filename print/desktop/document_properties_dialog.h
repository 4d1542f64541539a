#pragma once

#include <QDialog>
#include <string>

#include "print/report/core/report_document_io.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tw {

class RadioGroup;

// The "RDF Properties" dialog that Save As shows: the document's title and
// author, its password, where it goes (a file, or an e-mail with or without the
// viewer's installer) and its file name. OK checks the entries and keeps the
// dialog open with a warning while one is wrong.
class TFrmPrnRDFProp : public QDialog {
    Q_OBJECT

  public:
    enum OutputMethods { omFile, omEmail, omEmailWithViewer };

    explicit TFrmPrnRDFProp(QWidget* parent = nullptr);

    void SetFileName(const std::string& fileName);
    void SetDocumentTitle(const std::string& title);
    void SetOutputMethod(int method);

    // The results: the file to write (empty when nothing is to be written), and
    // what goes into it.
    const std::string& OutputFile() const { return outputFile_; }
    const std::string& DocumentTitle() const { return properties_.title; }
    const std::string& DocumentAuthor() const { return properties_.author; }
    int OutputMethod() const { return outputMethod_; }
    bool EncryptDocument() const { return properties_.encrypted; }
    const std::string& DocumentKey() const { return properties_.key; }
    const DocumentProperties& Properties() const { return properties_; }

    QLineEdit* edtTitle;
    QLineEdit* edtAuthor;
    QCheckBox* chkEncrypt;
    QLabel* lblPassword;
    QLineEdit* edtPassword;
    QLabel* lblConfirm;
    QLineEdit* edtConfirm;
    RadioGroup* rgOutput;
    QLineEdit* edtFileName;
    QPushButton* btnBrowse;
    QPushButton* btnOK;
    QPushButton* btnCancel;

  public slots:
    // OK: checks the entries; the dialog closes only when they hold.
    void accept() override;
    void reject() override;

  protected:
    // Enter in an edit or on the check box moves on to the next control.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void browse();
    void warn(const QString& text);

    std::string outputFile_;
    int outputMethod_ = omFile;
    DocumentProperties properties_;
};

}  // namespace tw
