// How long the preview takes to paint a dense table page: at 100 % (a window's
// worth of the page) and fitted whole into the window, with the page's picture
// already read, and when turning to the page (read and painted). A page should
// be painted within a frame, 16 ms.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "print/desktop/core/preview_geometry.h"
#include "print/desktop/core/preview_painter.h"
#include "print/desktop/core/tests/sample_reports.h"
#include "print/engine/prn_printer.h"
#include "print/engine/tests/fake_printer.h"

namespace {

constexpr int kRounds = 200;
constexpr QSize kWindow(1280, 960);  // the preview's client area on a common screen
constexpr QSize kScreenDpi(96, 96);
constexpr int kScrollBar = 16;

struct Figures {
    double median;
    double worst;
};

Figures timed(const std::function<void()>& paint) {
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        paint();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 95 / 100]};
}

// Paints what the window shows of the page: the scrolled area's top left corner.
void paintView(QImage& screen, const tw::PreviewGeometry& geometry, const QPicture* page) {
    tw::PreviewLook look;
    look.color = QColor(0xEF, 0xEF, 0xEF);
    look.shadow = Qt::black;
    const QSize area = geometry.ScrollRange().expandedTo(kWindow);
    QPainter painter(&screen);
    tw::PaintPreview(painter, geometry, look, area, page, QRect(QPoint(0, 0), kWindow));
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    tw::FakePrinter paper(tw::A4At600Dpi());
    tw::TPrnPrinter printer(paper);
    tw::WriteDenseTablePage(printer);
    QPicture page;
    printer.GetPage(1, page);

    QImage screen(kWindow, QImage::Format_ARGB32_Premultiplied);
    const unsigned fit = *tw::PreviewGeometry(&printer, kScreenDpi, 100, 5).ZoomToPage(kWindow, kScrollBar);
    std::printf("dense table page: A4 at 600 dpi, %d bytes of picture; window %dx%d\n",
                static_cast<int>(page.size()), kWindow.width(), kWindow.height());
    std::printf("%-36s %10s %12s\n", "", "median ms", "95th pct ms");
    for (const unsigned zoom : {100u, fit}) {
        const tw::PreviewGeometry geometry(&printer, kScreenDpi, zoom, 5);
        const Figures shown = timed([&] { paintView(screen, geometry, &page); });
        const Figures turned = timed([&] {
            QPicture read;
            printer.GetPage(1, read);
            paintView(screen, geometry, &read);
        });
        const std::string what =
            zoom == 100 ? std::string("100 %") : "fit to page (" + std::to_string(zoom) + " %)";
        std::printf("%-36s %10.2f %12.2f\n", ("paint at " + what).c_str(), shown.median, shown.worst);
        std::printf("%-36s %10.2f %12.2f\n", ("read and paint at " + what).c_str(), turned.median,
                    turned.worst);
    }
    return 0;
}
