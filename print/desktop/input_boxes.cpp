/*
 * Shows small fixed-size modal boxes that ask for a password or a number. InputBox builds the
 * caption, the prompt and the OK and Cancel buttons at positions in dialog units derived from the
 * font's average character size. Each public function creates its editor, places it with
 * placeEditor and runs the box. It copies the editor's value back only when the box is accepted.
 */
#include "print/desktop/input_boxes.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <QSpinBox>

#include "print/engine/print_misc.h"

namespace tw {
namespace {

constexpr int kMaxPasswordLength = 255;

// The frame the two boxes share: caption, prompt, one editor and the two buttons.
class InputBox : public QDialog {
  public:
    InputBox(const QString& caption, const QString& prompt, const QString& cancelText, QWidget* parent)
        : QDialog(parent) {
        setWindowTitle(caption);
        // Customizing the hints with only the title and close button leaves out the minimize and
        // maximize buttons.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        const QSize average = GetAverageCharSize(QFontMetrics(font()));
        unitX_ = average.width();
        unitY_ = average.height();
        // The box is 180 by 63 dialog units. With an average character of 6 by 13 pixels that
        // comes to 270 by 102 pixels, since 819/8 truncates to 102.
        setFixedSize(x(180), y(63));

        auto* label = new QLabel(prompt, this);
        label->setObjectName("Prompt");
        label->move(x(8), y(8));
        label->adjustSize();

        auto* ok = new QPushButton("&OK", this);
        ok->setObjectName("OKButton");
        ok->setGeometry(x(38), y(41), x(50), y(14));
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        auto* cancel = new QPushButton(cancelText, this);
        cancel->setObjectName("CancelButton");
        cancel->setGeometry(x(92), y(41), x(50), y(14));
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    void placeEditor(QWidget* editor) {
        // Parenting gives the box ownership, so the editor is deleted when the box goes out of
        // scope. Each caller reads the editor's value before returning.
        editor->setParent(this);
        editor->setObjectName("Editor");
        editor->setGeometry(x(8), y(19), x(164), editor->sizeHint().height());
        editor->setFocus();
    }

  private:
    // Integer division truncates, so every position and size rounds down to a whole pixel.
    int x(int units) const { return units * unitX_ / 4; }
    int y(int units) const { return units * unitY_ / 8; }

    int unitX_;
    int unitY_;
};

}  // namespace

bool PasswordBox(const QString& caption, const QString& prompt, QString& value, QWidget* parent) {
    InputBox box(caption, prompt, "&Cancel", parent);
    // Created without a parent; placeEditor gives it the box as parent.
    auto* edit = new QLineEdit(value);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kMaxPasswordLength);
    edit->selectAll();
    box.placeEditor(edit);
    if (box.exec() != QDialog::Accepted) return false;
    value = edit->text();
    return true;
}

bool NumberBox(const QString& caption, const QString& prompt, int& value, int minimum, int maximum,
               QWidget* parent) {
    InputBox box(caption, prompt, "Cancel", parent);
    auto* spin = new QSpinBox;
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    spin->selectAll();
    box.placeEditor(spin);
    if (box.exec() != QDialog::Accepted) return false;
    value = spin->value();
    return true;
}

}  // namespace tw
