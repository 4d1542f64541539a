#pragma once

#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

// What the tools that photograph the staged programs share.
namespace tw {

// A plain desktop behind the windows photographed, so that they are seen against something.
class Backdrop : public QWidget {
  public:
    Backdrop();

  protected:
    void paintEvent(QPaintEvent*) override;
};

// Runs the event loop for Time.
void RunFor(std::chrono::milliseconds time);
// Runs the event loop until Done holds, ten seconds at the most; whether it holds.
bool RunUntil(const std::function<bool()>& done);

// A fresh folder /tmp/<Tool>.XXXXXX with a private runtime folder in it, set as the
// suite's runtime folder so that no running program of the user is in the way; the
// test hooks are switched off. Nothing, with the reason on stderr, when the folder
// cannot be made.
std::optional<std::string> MakePrivateRoot(const std::string& tool);

}  // namespace tw
