#include "tools/screenshot-kit/screenshot_kit.h"

#include <stdlib.h>

#include <QEventLoop>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tw {

using namespace std::chrono_literals;

Backdrop::Backdrop() {
    setWindowFlags(Qt::FramelessWindowHint);
}

void Backdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(58, 110, 165));
    sky.setColorAt(1, QColor(120, 170, 205));
    painter.fillRect(rect(), sky);
}

void RunFor(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i)
        RunFor(25ms);
    return done();
}

std::optional<std::string> MakePrivateRoot(const std::string& tool) {
    std::string pattern = "/tmp/" + tool + ".XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "%s: cannot make a folder %s: %s\n", tool.c_str(), pattern.c_str(),
                     std::strerror(errno));
        return std::nullopt;
    }
    const std::string runtime = pattern + "/runtime";
    std::error_code error;
    std::filesystem::create_directories(runtime, error);
    if (!error) std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot make the runtime folder %s: %s\n", tool.c_str(), runtime.c_str(),
                     error.message().c_str());
        std::filesystem::remove_all(pattern, error);
        return std::nullopt;
    }
    setenv("TIDEWELL_RUNTIME_DIR", runtime.c_str(), 1);
    unsetenv("TIDEWELL_TEST_HOOKS");
    return pattern;
}

}  // namespace tw
