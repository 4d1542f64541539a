/*
 * Shared helpers for the screenshot tools. RunScreenshotTool checks the argument count, makes
 * absolute paths, and builds a private root through MakePrivateRoot, which points home, XDG and
 * temporary variables at it. Only then does it create the QApplication and call the photographer,
 * and it removes the root afterwards. RunFor and RunUntil drive the event loop while waiting, and
 * PhotographOnDesktop keeps a message-bus pump and a screen-sized Backdrop alive for the whole
 * photograph call. SaveWindow, SavePicture and SavePixels all end in saveImage, which names the
 * tool from the shared toolName in its messages; MakeFreshUser re-points data and config for each
 * picture.
 */
#include "tools/screenshot-kit/screenshot_kit.h"

#include <stdlib.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/qt/bus_pump.h"

namespace tw {

using namespace std::chrono_literals;

// Frameless, so the backdrop shows no title bar or border when stretched over the screen.
Backdrop::Backdrop() {
    setWindowFlags(Qt::FramelessWindowHint);
}

void Backdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient runs from the top edge to height(), so it spans the backdrop whatever size it
    // is given.
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(58, 110, 165));
    sky.setColorAt(1, QColor(120, 170, 205));
    painter.fillRect(rect(), sky);
}

void RunFor(std::chrono::milliseconds time) {
    QEventLoop loop;
    // The loop quits when the single-shot fires; events and timers of the windows being
    // photographed keep running meanwhile.
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

// Polls every 25 ms for at most 400 rounds, i.e. 400 × 25 ms = 10 s. The final call reports the
// state at the end, so a condition met on the last wait still counts.
bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i)
        RunFor(25ms);
    return done();
}

namespace {

std::string toolName;  // for the messages, as the tool was started

}  // namespace

std::optional<std::string> MakePrivateRoot(const std::string& tool) {
    // Set here too, so saveImage's messages carry a name when this is the first helper a tool
    // calls.
    toolName = tool;
    std::string root = "/tmp/" + tool + ".XXXXXX";
    // mkdtemp replaces the XXXXXX in place in root's buffer; on failure the message shows the
    // unreplaced template.
    if (mkdtemp(root.data()) == nullptr) {
        std::fprintf(stderr, "%s: cannot make a folder %s: %s\n", tool.c_str(), root.c_str(),
                     std::strerror(errno));
        return std::nullopt;
    }
    // As the tests' isolated environment, so that a tool and a test see one user alike.
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {{"HOME", "home"},
                   {"XDG_CONFIG_HOME", "config"},
                   {"XDG_DATA_HOME", "data"},
                   {"XDG_CACHE_HOME", "cache"},
                   {"XDG_RUNTIME_DIR", "runtime"},
                   {"TMPDIR", "tmp"}};
    // The error_code overloads do not throw. permissions runs only after a successful create, and
    // the first failure removes the whole root, so no half-made root is left.
    std::error_code error;
    for (const auto& each : folders) {
        const std::string folder = root + "/" + each.folder;
        std::filesystem::create_directories(folder, error);
        if (!error) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
        if (error) {
            std::fprintf(stderr, "%s: cannot make the folder %s: %s\n", tool.c_str(), folder.c_str(),
                         error.message().c_str());
            std::filesystem::remove_all(root, error);
            return std::nullopt;
        }
        setenv(each.variable, folder.c_str(), 1);
    }
    setenv("TIDEWELL_RUNTIME_DIR", (root + "/runtime/tidewell").c_str(), 1);
    // LC_ALL and LC_MESSAGES take precedence over LANG, so they are cleared for the English
    // setting to hold.
    setenv("LANG", "en_US.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("TIDEWELL_TEST_HOOKS");
    return root;
}

// The previous user folder is removed first, so each call starts from empty folders. Only data and
// config are re-pointed; HOME, cache, runtime and TMPDIR stay as MakePrivateRoot set them. For
// root R the result is R/user/data/HLVN/data/.
std::string MakeFreshUser(const std::string& root) {
    namespace fs = std::filesystem;
    fs::remove_all(root + "/user");
    const std::string data = root + "/user/data/HLVN/data/";
    fs::create_directories(data);
    fs::create_directories(root + "/user/config");
    setenv("XDG_DATA_HOME", (root + "/user/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/user/config").c_str(), 1);
    return data;
}

int RunScreenshotTool(int argc, char** argv, std::initializer_list<const char*> arguments,
                      const Photographer& photograph) {
    toolName = std::filesystem::path(argv[0]).filename().string();
    // The tool's own name is argv[0], so with two named arguments argc must be 3.
    if (static_cast<std::size_t>(argc - 1) != arguments.size()) {
        std::string usage = "usage: " + toolName;
        for (const char* argument : arguments)
            usage += std::string(" <") + argument + ">";
        std::fprintf(stderr, "%s\n", usage.c_str());
        return 2;
    }
    // Given as the caller named them: made absolute before the working folder matters.
    std::vector<std::string> given;
    for (int i = 1; i < argc; ++i)
        given.push_back(std::filesystem::absolute(argv[i]).string());
    const std::optional<std::string> root = MakePrivateRoot(toolName);
    if (!root) return 1;
    // Created after the environment is rewritten, so the application starts inside the private
    // root.
    QApplication application(argc, argv);
    const bool saved = photograph(given, *root);
    std::error_code error;
    // Removal errors are ignored, and they do not change the exit status.
    std::filesystem::remove_all(*root, error);
    return saved ? 0 : 1;
}

namespace {

bool saveImage(const QImage& image, const std::string& file) {
    if (!image.save(QString::fromStdString(file), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", toolName.c_str(), file.c_str());
        return false;
    }
    // Each saved file's name goes to stdout, one per line.
    std::printf("%s\n", file.c_str());
    return true;
}

}  // namespace

bool SavePicture(const QPixmap& picture, const std::string& file) {
    return saveImage(picture.toImage(), file);
}

// The buffer is used in place with a stride of width × 4 bytes (e.g. 1680 for 420 pixels). It must
// hold at least width × height values and stay alive until the save inside this call is done.
bool SavePixels(const std::string& file, const std::vector<std::uint32_t>& pixels, int width, int height) {
    return saveImage(QImage(reinterpret_cast<const uchar*>(pixels.data()), width, height, width * 4,
                            QImage::Format_ARGB32),
                     file);
}

bool PhotographOnDesktop(const std::function<bool()>& photograph) {
    // The pump and the backdrop live on this frame, so both last exactly as long as the photograph
    // call.
    platform::BusPump pump;
    Backdrop backdrop;
    backdrop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    backdrop.show();
    return photograph();
}

bool SaveWindow(QWidget& window, const std::string& file) {
    window.show();
    window.raise();
    // Lets the window map and paint for 300 ms before grab renders it.
    RunFor(300ms);
    return SavePicture(window.grab(), file);
}

}  // namespace tw
