#pragma once

class QWidget;

namespace tw {

class TVettLanguage;

// Translates the captions of a whole form from the language file, in one call.
class TLoadFormLang {
  public:
    TLoadFormLang() = delete;

    // Section: the form's objectName. Every named label, push button, check box,
    // menu and action under the form, in the order Qt lists them, takes the text of
    // its objectName + ".Caption"; then the window title takes the form's
    // objectName + ".Caption". The current text is the default, and every text
    // passes FormatText with one empty argument, so "%1" disappears and "%%"
    // becomes "%" also where the file has no entry. Hyperlink labels, other
    // controls and Qt's own unnamed or "qt_" parts keep their texts.
    static void TranslateForm(TVettLanguage& language, QWidget& form);
};

}  // namespace tw
