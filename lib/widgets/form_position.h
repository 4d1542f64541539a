#pragma once

#include <QObject>
#include <string>

class QWidget;

// Remembers where a form was when it closed and puts it there again when it is
// next shown, per user, under Software\Vett\Forms\<application name>\<form name>
// in the user's registry hive. Made with the form as its parent it needs no other
// code in the form: it sees the form's show and close events, restoring before
// the form's own show handling runs and saving after its own close handling.
// Top and Left are the frame's outer corner, as saved so as restored; the whole
// frame, title bar included, is kept on the screen's free area.
namespace tw {

struct FormPlacement;

class TVettFormPosition : public QObject {
    Q_OBJECT

  public:
    // Hooks the form; being its child, it goes (and unhooks) with it.
    explicit TVettFormPosition(QWidget* form);

    // Also restore the width and height / the maximised state. All values are
    // saved whatever these say; they govern only what a restore applies.
    bool StoreSize = false;
    bool StoreMaximised = false;

    // Puts the form where it was saved, or keeps it where it is without a saved
    // place (or when Top or Left is missing); either way on the primary screen's
    // free area, a form larger than that area made as small as it goes.
    void RestorePosition();
    // Writes Top, Left, Right (the width), Bottom (the height) and Maximized; a
    // minimised form saves nothing.
    void SavePosition();

    // The registry key of the form's values.
    std::string FormKey() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    FormPlacement frameOnScreen(const FormPlacement& frame) const;
    void place(const FormPlacement& frame);
    void keepOnScreen();

    QWidget* form_;
    // Until the window manager has framed the form, the frame's size is a guess.
    bool framePending_ = false;
};

}  // namespace tw
