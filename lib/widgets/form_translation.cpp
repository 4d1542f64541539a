#include "lib/widgets/form_translation.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

#include "lib/language.h"
#include "lib/widgets/qt_convert.h"

namespace tw {
namespace {

// Qt names the parts it builds inside its widgets "qt_..." or leaves them unnamed;
// only what the form's designer placed and named is the form's own.
bool isFormsOwn(const QObject& object) {
    const QString name = object.objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Looks up Name.Caption in the form's section with the current text as default.
template <class Control, class Get, class Set>
void translateCaption(TVettLanguage& language, const std::string& section, Control& control, Get get,
                      Set set) {
    const QString current = (control.*get)();
    const std::string key = fromQString(control.objectName()) + ".Caption";
    (control.*set)(toQString(language.GetTextArg(section, key, fromQString(current), "")));
}

}  // namespace

void TLoadFormLang::TranslateForm(TVettLanguage& language, QWidget& form) {
    const std::string section = fromQString(form.objectName());
    for (QObject* object : form.findChildren<QObject*>()) {
        if (!isFormsOwn(*object)) continue;
        if (auto* label = qobject_cast<QLabel*>(object)) {
            translateCaption(language, section, *label, &QLabel::text, &QLabel::setText);
        } else if (qobject_cast<QPushButton*>(object) != nullptr ||
                   qobject_cast<QCheckBox*>(object) != nullptr) {
            auto& button = static_cast<QAbstractButton&>(*object);
            translateCaption(language, section, button, &QAbstractButton::text, &QAbstractButton::setText);
        } else if (auto* menu = qobject_cast<QMenu*>(object)) {
            translateCaption(language, section, *menu, &QMenu::title, &QMenu::setTitle);
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            translateCaption(language, section, *action, &QAction::text, &QAction::setText);
        }
    }
    translateCaption(language, section, form, &QWidget::windowTitle, &QWidget::setWindowTitle);
}

}  // namespace tw
