// Lays out a 1,000-page table report (five columns, cells that wrap over several
// lines, a full grid) and prints how long it took and the pages per second.
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <string>

#include "print/engine/prn_printer.h"
#include "print/engine/tests/fake_printer.h"

namespace {

constexpr int kPages = 1000;

const char* const kWords[] = {"break",    "pause",  "stretch", "shoulder", "wrist",    "posture", "screen",
                              "keyboard", "minute", "neck",    "exercise", "reminder", "mouse",   "rest"};

std::string words(int seed, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        text += kWords[(seed * 7 + i * 3) % std::size(kWords)];
    }
    return text;
}

std::string row(int n) {
    return std::to_string(n) + "|" + words(n, 4 + n % 9) + "|" + words(n + 3, 1 + n % 3) + "|" +
           std::to_string(n * 37 % 1000) + "." + std::to_string(n % 100) + "|" + words(n + 5, 2 + n % 5);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    tw::FakePrinter paper;  // 300 dpi letter paper, the same on every machine
    tw::TPrnPrinter printer(paper);
    printer.SetMarginLeft(0.5);
    printer.SetMarginRight(0.5);
    printer.SetMarginTop(0.5);
    printer.SetMarginBottom(0.5);
    printer.TableGrid = true;

    const auto start = std::chrono::steady_clock::now();
    printer.BeginDoc();
    printer.SetTableFormat("<0.6|<2|<1.4|>1|<1.9");
    printer.BeginTable();
    int rows = 0;
    while (printer.GetPageNumber() <= kPages)
        printer.WriteRow(row(rows++));
    printer.EndTable();
    printer.EndDoc();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("table report: %d pages (%d rows, 5 columns, wrapped cells, full grid)\n", kPages, rows);
    std::printf("layout time: %.3f s\n", seconds);
    std::printf("pages per second: %.0f\n", kPages / seconds);
    return printer.GetPageCount() > kPages ? 0 : 1;
}
