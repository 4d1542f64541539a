#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>

// Modal windows met by the tests: Action runs on the next one, from inside its
// own event loop, and must close it.
namespace tw::testing_modal {

inline void onNextModal(std::function<void(QWidget*)> action) {
    QTimer::singleShot(0, [action = std::move(action)] { action(QApplication::activeModalWidget()); });
}

// The text of the next message box, which is closed; empty when none showed.
struct MessageCatcher {
    QString text;
    bool shown = false;

    void expect() {
        onNextModal([this](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown = true;
                text = box->text();
                box->accept();
            }
        });
    }
};

}  // namespace tw::testing_modal
