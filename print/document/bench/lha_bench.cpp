// Compression ratio and speed of the -lh5- coder on report pages (QPicture streams
// of text pages), beside the reference LHA encoder (jlha, method -lh5-) on the
// same bytes. Every page is compressed on its own, as the report document stores
// it; the reference packs each page as a member of one archive.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "print/document/lha_compression.h"
#include "print/document/tests/report_pages.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// One hundred pages, each timed as the best of five runs.
constexpr int kPages = 100;
constexpr int kRepeats = 5;

// The best of a few runs, in seconds.
double bestTime(const std::function<void()>& run) {
    // The starting value is larger than any run, so the first run always replaces it.
    double best = 1e9;
    for (int i = 0; i < kRepeats; ++i) {
        const auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// Wall time of one run of the reference command (its output is dropped); nothing
// when it fails.
std::optional<double> timeCommand(const QStringList& arguments) {
    QProcess process;
    const auto start = Clock::now();
    // The measured time includes starting the process itself.
    process.start("jlha", arguments);
    // A run that times out after 300000 ms (five minutes), crashes or exits non-zero gives no
    // figure.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::optional<double> bestCommandTime(const QStringList& arguments, const std::function<void()>& before) {
    std::optional<double> best;
    for (int i = 0; i < kRepeats; ++i) {
        before();
        const std::optional<double> time = timeCommand(arguments);
        // One failed run drops the whole measurement.
        if (!time) return std::nullopt;
        // On the first pass, value_or returns the time itself, so the minimum starts from a real
        // run.
        best = std::min(best.value_or(*time), *time);
    }
    return best;
}

// The packed sizes of an archive's members summed (level 0 and level 2 headers).
uint64_t packedBytes(const QByteArray& archive) {
    const auto* data = reinterpret_cast<const uint8_t*>(archive.constData());
    const auto size = static_cast<size_t>(archive.size());
    // A 16-bit little-endian value at the given offset.
    const auto word = [data](size_t at) { return uint32_t{data[at]} | uint32_t{data[at + 1]} << 8; };
    uint64_t total = 0;
    size_t at = 0;
    // Stops at a zero byte or when fewer than 22 bytes remain, too few for another header.
    while (at + 22 <= size && data[at] != 0) {
        // The packed size is a 32-bit little-endian value made of two words at offsets 7 and 9.
        const uint32_t packed = word(at + 7) | word(at + 9) << 16;
        // When byte 20 is 2, the header length is the word at the start; otherwise it is the first
        // byte plus 2. For example, a first byte of 30 gives a 32-byte header, and the next member
        // starts at 32 + packed.
        const size_t header = data[at + 20] == 2 ? word(at) : size_t{data[at]} + 2;
        total += packed;
        at += header + packed;
    }
    return total;
}

void writeFile(const QString& name, const Bytes& bytes) {
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// The ratio is printed as a percentage, and a missing speed is printed as "-".
void printRow(const char* name, double ratio, std::optional<double> compressMBs,
              std::optional<double> decompressMBs) {
    const auto figure = [](std::optional<double> value) {
        return value ? QString::number(*value, 'f', 1).toStdString() : std::string("-");
    };
    std::printf("%-34s %7.3f%% %12s %14s\n", name, ratio * 100, figure(compressMBs).c_str(),
                figure(decompressMBs).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // The report pages are painted with Qt, which needs a GUI application object.
    QGuiApplication app(argc, argv);
    std::vector<Bytes> pages;
    uint64_t total = 0;
    for (int page = 1; page <= kPages; ++page) {
        pages.push_back(tw::testing::toBytes(tw::testing::makeReportPage(page)));
        total += pages.back().size();
    }
    // Decimal megabytes, 1e6 bytes, are used for every speed.
    const double megabytes = static_cast<double>(total) / 1e6;

    std::vector<Bytes> compressed(pages.size());
    const double compressTime = bestTime([&] {
        for (size_t i = 0; i < pages.size(); ++i) {
            // Each repeat compresses into emptied buffers, so the sizes counted below come from
            // one run only.
            compressed[i].clear();
            tw::TLHACompression::Compress(pages[i], compressed[i]);
        }
    });
    uint64_t ours = 0;
    // Only the packed data is counted, to match the reference figure, which leaves out member
    // headers.
    for (const Bytes& stream : compressed)
        ours += stream.size() - 4;  // without the size field
    const double decompressTime = bestTime([&] {
        for (const Bytes& stream : compressed) {
            // The output is thrown away; only the time is measured.
            Bytes page;
            tw::TLHACompression::Decompress(stream, page);
        }
    });

    QTemporaryDir folder;
    const QString archive = folder.filePath("pages.lzh");
    const QString extracted = folder.filePath("out");
    QStringList pack{"ao5q", archive};
    for (size_t i = 0; i < pages.size(); ++i) {
        // Page files are named with three zero-padded digits, so page 7 becomes p007.qpic and the
        // members keep page order.
        pack << folder.filePath(QString("p%1.qpic").arg(i, 3, 10, QChar('0')));
        writeFile(pack.back(), pages[i]);
    }
    // The archive is deleted before each run, so every run builds it from scratch.
    const auto packTime = bestCommandTime(pack, [&] { QFile::remove(archive); });
    QFile archiveFile(archive);
    archiveFile.open(QIODevice::ReadOnly);
    // The reference size is the sum of its members' packed data, with headers left out.
    const uint64_t reference = packedBytes(archiveFile.readAll());
    const auto unpackTime =
        bestCommandTime({"xqf", archive, "w=" + extracted}, [&] { QDir(extracted).removeRecursively(); });
    // The reference runs in a Java virtual machine: its start is timed on its own,
    // packing and unpacking a single byte.
    const QString tiny = folder.filePath("tiny");
    writeFile(tiny, Bytes{1});
    const QString tinyArchive = folder.filePath("tiny.lzh");
    const auto packStart = bestCommandTime({"ao5q", tinyArchive, tiny}, [&] { QFile::remove(tinyArchive); });
    const QString tinyOut = folder.filePath("tiny-out");
    const auto unpackStart =
        bestCommandTime({"xqf", tinyArchive, "w=" + tinyOut}, [&] { QDir(tinyOut).removeRecursively(); });

    std::printf("%d report pages (QPicture text pages), %.2f MB; each page compressed on its own\n", kPages,
                megabytes);
    std::printf("%-34s %8s %12s %14s\n", "", "ratio", "comp MB/s", "decomp MB/s");
    printRow("tidewell -lh5-", static_cast<double>(ours) / static_cast<double>(total),
             megabytes / compressTime, megabytes / decompressTime);
    // If any reference run failed, only this program's row is printed, and the benchmark still
    // succeeds.
    if (!packTime || !unpackTime || !packStart || !unpackStart) {
        std::printf("reference encoder (jlha) not available\n");
        return 0;
    }
    const double referenceRatio = static_cast<double>(reference) / static_cast<double>(total);
    printRow("jlha -lh5- (whole command)", referenceRatio, megabytes / *packTime, megabytes / *unpackTime);
    // Subtracts the start-up time; if a run took no longer than start-up, there is no speed to
    // report.
    const auto net = [&](double time, double start) -> std::optional<double> {
        if (time <= start) return std::nullopt;
        return megabytes / (time - start);
    };
    printRow("jlha -lh5- (less the JVM start)", referenceRatio, net(*packTime, *packStart),
             net(*unpackTime, *unpackStart));
    // A negative figure means smaller output: 980 packed bytes against 1000 prints -2.00%.
    std::printf("compressed size relative to the reference: %+.2f%%\n",
                (static_cast<double>(ours) / static_cast<double>(reference) - 1) * 100);
    return 0;
}
