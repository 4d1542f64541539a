#pragma once

#include <QPixmap>
#include <QWidget>
#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tools/screenshot-kit/screenshot_files.h"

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

// A fresh user under Root for one picture: empty settings and data folders, set as
// the user's. Returns the suite's data folder in it, with its trailing slash.
std::string MakeFreshUser(const std::string& root);

// A photographing tool's main: the tool takes the arguments named in Arguments (else
// its usage goes to stderr and the status is 2), runs in a private root with a
// QApplication, and Photograph gets the arguments and the root and says whether every
// picture was saved (status 0, else 1). The root is removed at the end.
using Photographer = std::function<bool(const std::vector<std::string>& arguments, const std::string& root)>;
int RunScreenshotTool(int argc, char** argv, std::initializer_list<const char*> arguments,
                      const Photographer& photograph);

// Photographs the staged programs on the desktop: while Photograph runs, the message
// bus is served and a backdrop covers the screen behind their windows.
bool PhotographOnDesktop(const std::function<bool()>& photograph);

// The main of a tool that photographs the staged programs shot by shot on the
// desktop, given the staged program folder and the output folder:
// Photograph(shot, stage, output, root) says whether that shot was saved.
template <class Shot, std::size_t Count, class Photograph>
int RunStagedShotsTool(int argc, char** argv, const Shot (&shots)[Count], Photograph photograph) {
    return RunScreenshotTool(argc, argv, {"staged program folder", "output folder"},
                             [&](const std::vector<std::string>& arguments, const std::string& root) {
                                 return PhotographOnDesktop([&] {
                                     bool saved = true;
                                     for (const Shot& shot : shots)
                                         saved = photograph(shot, arguments[0], arguments[1], root) && saved;
                                     return saved;
                                 });
                             });
}

// Saves Picture to File as a PNG and prints the file's name; says so on stderr when
// it cannot.
bool SavePicture(const QPixmap& picture, const std::string& file);
// Shows Window on top, lets it settle and saves what it draws, as SavePicture.
bool SaveWindow(QWidget& window, const std::string& file);

}  // namespace tw
