#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Modal windows met by the tests: Action runs on the next one, from inside its
// own event loop, and must close it.
namespace tw::testing {

inline void onNextModal(std::function<void(QWidget*)> action) {
    QTimer::singleShot(0, [action = std::move(action)] { action(QApplication::activeModalWidget()); });
}

}  // namespace tw::testing
