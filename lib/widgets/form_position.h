#pragma once

#include <QObject>
#include <string>

class QWidget;

// Remembers where a form was when it closed and puts it there again when it is
// next shown, per user, under Software\Vett\Forms\<application name>\<form name>
// in the user's registry hive. Made with the form as its parent it needs no other
// code in the form: it sees the form's show and close events, restoring before
// the form's own show handling runs and saving after its own close handling.
namespace tw {

class TVettFormPosition : public QObject {
    Q_OBJECT

  public:
    // Hooks the form; being its child, it goes (and unhooks) with it.
    explicit TVettFormPosition(QWidget* form);

    // Also restore the width and height / the maximised state. All values are
    // saved whatever these say; they govern only what a restore applies.
    bool StoreSize = false;
    bool StoreMaximised = false;

    // Puts the form where it was saved, kept on the primary screen. Without a saved
    // key, or when Top or Left is missing, the form stays where it is.
    void RestorePosition();
    // Writes Top, Left, Right (the width), Bottom (the height) and Maximized; a
    // minimised form saves nothing.
    void SavePosition();

    // The registry key of the form's values.
    std::string FormKey() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* form_;
};

}  // namespace tw
