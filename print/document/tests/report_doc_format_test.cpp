/*
 * Checks the report document format byte by byte. Documents are written through TReportDocFormat's
 * BeginWrite, AddPage and EndWrite and read back through Open and ReadPage, while the raw file is
 * inspected or patched at fixed offsets with the little-endian helpers. The offsets follow the
 * header, the info block from byte 33 and the index of 8-byte page offsets from byte 297. Damaged,
 * truncated, oversized, empty and encrypted files check which EReportDocError kind is raised.
 * FileInfo tests cover text limits, the code page and dates, and all files go to the system
 * temporary folder.
 */
#include "print/document/report_doc_format.h"

#include <gmock/gmock.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cmath>
#include <cstring>

#include "lib/date_text.h"
#include "lib/date_time.h"
#include "print/document/lha_compression.h"
#include "print/document/little_endian.h"
#include "print/document/tests/report_pages.h"

namespace tw {
namespace {

using Kind = EReportDocError::Kind;

std::string tempPath(const std::string& name) {
    return QDir::tempPath().toStdString() + "/" + name;
}

QByteArray readFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    // If the file fails to open, a test failure is recorded but the helper still returns, giving
    // empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

void writeFile(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    // ASSERT_ macros only return from this helper on failure, so the calling test carries on after
    // a failed write.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

template <typename T>
T numberAt(const QByteArray& bytes, int offset) {
    return le::load<T>(reinterpret_cast<const uint8_t*>(bytes.constData()) + offset);
}

template <typename T>
void setNumberAt(QByteArray& bytes, int offset, T value) {
    le::store(reinterpret_cast<uint8_t*>(bytes.data()) + offset, value);
}

bool addPage(TReportDocFormat& doc, const QByteArray& page) {
    // QBuffer needs a mutable QByteArray, so the const page is copied before AddPage reads from
    // it.
    QByteArray copy = page;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return doc.AddPage(buffer);
}

QByteArray readPage(TReportDocFormat& doc, int pageNumber) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    doc.ReadPage(pageNumber, buffer);
    // ReadPage must leave the target stream positioned at 0 after writing the page into it.
    EXPECT_EQ(buffer.pos(), 0);
    return buffer.data();
}

std::vector<QByteArray> makePages(int count, int rows = 55) {
    std::vector<QByteArray> pages;
    for (int page = 1; page <= count; ++page)
        pages.push_back(testing::makeReportPage(page, rows));
    return pages;
}

struct WriteOptions {
    bool compressed = true;
    bool encrypted = false;
    std::string key;
    int declared = -1;  // the pages' count when negative
};

void writeDocument(const std::string& path, const std::vector<QByteArray>& pages,
                   const WriteOptions& options = {}) {
    TReportDocFormat doc;
    doc.SetFileName(path);
    doc.SetCompressed(options.compressed);
    doc.SetEncrypted(options.encrypted);
    doc.SetKey(options.key);
    doc.FileInfo().SetTitle("Break analysis");
    // BeginWrite sizes the index for this count, and AddPage refuses pages beyond it.
    doc.BeginWrite(options.declared < 0 ? static_cast<int>(pages.size()) : options.declared);
    for (const QByteArray& page : pages)
        ASSERT_TRUE(addPage(doc, page));
    doc.EndWrite();
    EXPECT_FALSE(doc.Active());
}

std::vector<QByteArray> readDocument(const std::string& path, const std::string& key = {}) {
    TReportDocFormat doc;
    doc.SetFileName(path);
    doc.SetKey(key);
    doc.Open();
    std::vector<QByteArray> pages;
    for (int page = 1; page <= doc.PageCount(); ++page)
        pages.push_back(readPage(doc, page));
    return pages;
}

// Returns the kind of the EReportDocError the action throws and, if asked, its message. Other
// exceptions pass through, and an action that throws nothing fails the test.
Kind errorKindOf(const std::function<void()>& action, std::string* message = nullptr) {
    try {
        action();
    } catch (const EReportDocError& error) {
        if (message != nullptr) *message = error.what();
        return error.kind();
    }
    ADD_FAILURE() << "no EReportDocError";
    return Kind::FileAccess;
}

TEST(ReportDocFormat, ThreeCompressedPagesSitAtTheDocumentedOffsets) {
    const std::string path = tempPath("three.rdf");
    const auto pages = makePages(3);
    writeDocument(path, pages);

    const QByteArray file = readFile(path);
    EXPECT_EQ(file.left(5), QByteArray("RDF2 "));
    EXPECT_EQ(numberAt<double>(file, 5), 1.0);
    // The header holds the magic, a double version at 5, the index offset at 13, the first-page
    // offset at 21 and the page count at 29. The info block starts at 33 and the index at 297, and
    // three 8-byte entries end the index at 321, where the first page begins.
    EXPECT_EQ(numberAt<int64_t>(file, 13), 297);
    EXPECT_EQ(numberAt<int64_t>(file, 21), 321);
    EXPECT_EQ(numberAt<int32_t>(file, 29), 3);
    // The compressed and encrypted flags sit at bytes 62 and 63 of the info block.
    EXPECT_EQ(file[33 + 62], 1) << "Compressed flag";
    EXPECT_EQ(file[33 + 63], 0) << "Encrypted flag";
    // The first entry repeats the first-page offset; later entries must rise.
    EXPECT_EQ(numberAt<int64_t>(file, 297), 321);
    const auto second = numberAt<int64_t>(file, 305);
    const auto third = numberAt<int64_t>(file, 313);
    EXPECT_LT(321, second);
    EXPECT_LT(second, third);
    // Each page is its compressed stream: the uncompressed size comes first.
    EXPECT_EQ(numberAt<uint32_t>(file, 321), static_cast<uint32_t>(pages[0].size()));
    EXPECT_EQ(numberAt<uint32_t>(file, static_cast<int>(third)), static_cast<uint32_t>(pages[2].size()));

    EXPECT_EQ(readDocument(path), pages);
}

TEST(ReportDocFormat, FewerPagesThanDeclaredLeaveTheRestOfTheIndexUnset) {
    const std::string path = tempPath("five.rdf");
    const auto pages = makePages(3);
    writeDocument(path, pages, {.declared = 5});

    const QByteArray file = readFile(path);
    EXPECT_EQ(numberAt<int32_t>(file, 29), 3);
    // The index keeps room for all five declared entries (297 + 5 × 8 = 337), while the count at
    // 29 is the 3 pages actually written. The two unused entries at 321 and 329 hold -1.
    EXPECT_EQ(numberAt<int64_t>(file, 21), 337);
    EXPECT_EQ(numberAt<int64_t>(file, 297), 337);
    EXPECT_EQ(numberAt<int64_t>(file, 321), -1);
    EXPECT_EQ(numberAt<int64_t>(file, 329), -1);
    EXPECT_EQ(readDocument(path), pages);
}

TEST(ReportDocFormat, UncompressedPagesAreStoredAsTheyAre) {
    const std::string path = tempPath("plain.rdf");
    const auto pages = makePages(2);
    writeDocument(path, pages, {.compressed = false});

    const QByteArray file = readFile(path);
    EXPECT_EQ(file[33 + 62], 0);
    // Without compression the page bytes are copied unchanged right after the two-entry index (297
    // + 2 × 8 = 313). Each entry is the previous one plus that page's length.
    EXPECT_EQ(file.mid(313, pages[0].size()), pages[0]);
    EXPECT_EQ(numberAt<int64_t>(file, 305), 313 + pages[0].size());
    EXPECT_EQ(file.size(), 313 + pages[0].size() + pages[1].size());
    EXPECT_EQ(readDocument(path), pages);
}

TEST(ReportDocFormat, AddPageRefusesWhatItCannotAdd) {
    TReportDocFormat doc;
    const QByteArray page = testing::makeReportPage(1, 3);
    // AddPage returns false, without throwing, when no write is active, when the stream is empty
    // or when the declared count is reached.
    EXPECT_FALSE(addPage(doc, page)) << "inactive";
    doc.SetFileName(tempPath("refuse.rdf"));
    doc.BeginWrite(1);
    EXPECT_FALSE(addPage(doc, QByteArray())) << "empty stream";
    EXPECT_TRUE(addPage(doc, page));
    EXPECT_FALSE(addPage(doc, page)) << "past the declared count";
    EXPECT_EQ(doc.PageCount(), 1);

    // An EMF header: record type 1 at byte 0 and the " EMF" signature at byte 40.
    QByteArray emf(64, '\0');
    emf[0] = 1;
    emf.replace(40, 4, " EMF");
    // BeginWrite starts a new count, and the refused metafile adds nothing to it.
    doc.BeginWrite(1);
    std::string message;
    EXPECT_EQ(errorKindOf([&] { addPage(doc, emf); }, &message), Kind::UnsupportedPage);
    EXPECT_EQ(message, "Page 1 is a Windows enhanced metafile, not a page of this program.");
    EXPECT_EQ(doc.PageCount(), 0);
}

TEST(ReportDocFormat, PagesInAnotherMetafileFormatAreRefusedOnReading) {
    const std::string path = tempPath("wmf.rdf");
    writeDocument(path, makePages(1, 3), {.compressed = false});
    QByteArray file = readFile(path);
    // With one plain page stored, that page starts at 305 (297 + one entry). Its first four bytes
    // are overwritten.
    file.replace(305, 4, QByteArray("\xD7\xCD\xC6\x9A", 4));
    writeFile(path, file);
    std::string message;
    EXPECT_EQ(errorKindOf([&] { readDocument(path); }, &message), Kind::UnsupportedPage);
    EXPECT_EQ(message, "Page 1 of the document is a Windows metafile, which this program cannot show.");
}

TEST(ReportDocFormat, VersionWithinToleranceOpens) {
    const std::string path = tempPath("version.rdf");
    const auto pages = makePages(1, 3);
    writeDocument(path, pages);
    QByteArray file = readFile(path);
    // Both 1.004 and 0.996 open, while 1.006 is refused in DamagedFilesAreInvalid, so the version
    // need not be exactly 1.0.
    for (double version : {1.004, 0.996}) {
        setNumberAt(file, 5, version);
        writeFile(path, file);
        EXPECT_EQ(readDocument(path), pages) << version;
    }
}

// Each case damages a good 3-page file; every one must be refused as "Invalid File Format".
struct Damage {
    const char* name;
    std::function<void(QByteArray&)> apply;
};

TEST(ReportDocFormat, DamagedFilesAreInvalid) {
    const std::string path = tempPath("damaged.rdf");
    writeDocument(path, makePages(3, 3));
    const QByteArray good = readFile(path);
    // Offset of the third page, taken from the last of the three index entries at 297, 305 and
    // 313.
    const auto lastPage = numberAt<int64_t>(good, 313);
    // With three pages the index entries sit at 297, 305 and 313, and the pages start at 321. The
    // damages move the index off 297, put the first page inside the index or past the end, or
    // unset or reorder entries. Others point an entry before 321 or at the file's end, set bit 40
    // of the last entry so only its low 40 bits still match, or write GCM1 at info byte 225 while
    // the encrypted flag stays 0.
    const std::vector<Damage> damages{
        {"version 1.006", [](QByteArray& f) { setNumberAt(f, 5, 1.006); }},
        {"version NaN", [](QByteArray& f) { setNumberAt(f, 5, std::nan("")); }},
        {"magic", [](QByteArray& f) { f[3] = '3'; }},
        {"shorter than the header", [](QByteArray& f) { f.truncate(200); }},
        {"negative page count", [](QByteArray& f) { setNumberAt(f, 29, int32_t{-1}); }},
        {"huge page count", [](QByteArray& f) { setNumberAt(f, 29, int32_t{0x7FFFFFFF}); }},
        {"index elsewhere", [](QByteArray& f) { setNumberAt(f, 13, int64_t{305}); }},
        {"first page inside the index", [](QByteArray& f) { setNumberAt(f, 21, int64_t{313}); }},
        {"first page past the end", [](QByteArray& f) { setNumberAt(f, 21, int64_t{f.size() + 8}); }},
        {"unfinished index", [](QByteArray& f) { setNumberAt(f, 305, int64_t{-1}); }},
        {"entry before the pages", [](QByteArray& f) { setNumberAt(f, 297, int64_t{100}); }},
        {"entry past the end", [](QByteArray& f) { setNumberAt(f, 313, int64_t{f.size()}); }},
        {"entry high bits",
         [lastPage](QByteArray& f) { setNumberAt(f, 313, lastPage | (int64_t{1} << 40)); }},
        {"entries out of order",
         [](QByteArray& f) {
             // Swaps the second and third entries so the offsets no longer rise.
             const auto second = numberAt<int64_t>(f, 305);
             setNumberAt(f, 305, numberAt<int64_t>(f, 313));
             setNumberAt(f, 313, second);
         }},
        {"cipher marker without the flag", [](QByteArray& f) { f.replace(33 + 225, 4, "GCM1"); }},
    };
    // Each case starts from a fresh copy of the good bytes. The failed Open must leave the
    // document inactive and give the generic message.
    for (const Damage& damage : damages) {
        QByteArray file = good;
        damage.apply(file);
        writeFile(path, file);
        TReportDocFormat doc;
        doc.SetFileName(path);
        std::string message;
        EXPECT_EQ(errorKindOf([&] { doc.Open(); }, &message), Kind::InvalidFormat) << damage.name;
        EXPECT_EQ(message, "Invalid File Format") << damage.name;
        EXPECT_FALSE(doc.Active()) << damage.name;
    }
}

TEST(ReportDocFormat, FileOverTwoGigabytesIsInvalid) {
    const std::string path = tempPath("huge.rdf");
    writeDocument(path, makePages(1, 3));
    // Sparse: no disk space is used.
    ASSERT_TRUE(QFile::resize(QString::fromStdString(path), qint64{3} << 30));
    TReportDocFormat doc;
    doc.SetFileName(path);
    EXPECT_EQ(errorKindOf([&] { doc.Open(); }), Kind::InvalidFormat);
}

TEST(ReportDocFormat, EmptyFileIsADocumentOfNoPages) {
    const std::string path = tempPath("empty.rdf");
    writeFile(path, {});
    TReportDocFormat doc;
    doc.SetFileName(path);
    doc.Open();
    EXPECT_TRUE(doc.Active());
    EXPECT_EQ(doc.PageCount(), 0);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // Writing bytes first shows that ReadPage of a missing page neither clears the target nor
    // writes to it.
    buffer.write("kept");
    doc.ReadPage(1, buffer);
    EXPECT_EQ(buffer.data(), QByteArray("kept"));
}

// One object serves one file after another: what it held before must not leak into
// the empty document it opens next.
TEST(ReportDocFormat, AnEmptyFileOpenedAfterAnotherDocumentHasNoPages) {
    const std::string path = tempPath("before.rdf");
    const std::string empty = tempPath("empty-after.rdf");
    const auto pages = makePages(3, 3);
    writeDocument(path, pages);
    writeFile(empty, {});
    struct Case {
        const char* name;
        std::function<void(TReportDocFormat&)> before;
    };
    const std::vector<Case> cases{
        {"after writing",
         [&](TReportDocFormat& doc) {
             doc.SetFileName(tempPath("written.rdf"));
             doc.BeginWrite(3);
             for (const QByteArray& page : pages)
                 ASSERT_TRUE(addPage(doc, page));
             doc.EndWrite();
         }},
        {"after reading",
         [&](TReportDocFormat& doc) {
             doc.SetFileName(path);
             // readPage opens the document on demand, as
             // ReadPageOpensTheFileAndIgnoresNumbersOutOfRange shows.
             EXPECT_EQ(readPage(doc, 3), pages[2]);
         }},
        {"after closing a read document",
         [&](TReportDocFormat& doc) {
             doc.SetFileName(path);
             doc.Open();
             doc.Close();
         }},
    };
    // Each case leaves state from a write, a lazy read or an open-and-close before the same object
    // opens the empty file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TReportDocFormat doc;
        c.before(doc);
        doc.SetFileName(empty);
        doc.Open();
        EXPECT_EQ(doc.PageCount(), 0);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        buffer.write("kept");
        EXPECT_NO_THROW(doc.ReadPage(1, buffer));
        EXPECT_EQ(buffer.data(), QByteArray("kept"));
    }
}

TEST(ReportDocFormat, ReadPageOpensTheFileAndIgnoresNumbersOutOfRange) {
    const std::string path = tempPath("lazy.rdf");
    const auto pages = makePages(2, 3);
    writeDocument(path, pages);
    TReportDocFormat doc;
    doc.SetFileName(path);
    // There is no Open call: ReadPage opens the file itself and leaves it active. Numbers 0 and 3
    // lie outside pages 1..2 and write nothing.
    EXPECT_EQ(readPage(doc, 2), pages[1]);
    EXPECT_TRUE(doc.Active());
    EXPECT_EQ(readPage(doc, 0), QByteArray());
    EXPECT_EQ(readPage(doc, 3), QByteArray());
    doc.Close();
    EXPECT_FALSE(doc.Active());
}

TEST(ReportDocFormat, UnfinishedWritingLeavesTheOldFileInPlace) {
    const std::string path = tempPath("keep.rdf");
    const auto pages = makePages(1, 3);
    writeDocument(path, pages);
    const QByteArray before = readFile(path);
    {
        TReportDocFormat doc;
        doc.SetFileName(path);
        doc.SetCompressed(true);
        doc.BeginWrite(2);
        // The object goes out of scope with one of two declared pages written and no EndWrite.
        ASSERT_TRUE(addPage(doc, testing::makeReportPage(9, 3)));
    }
    EXPECT_EQ(readFile(path), before);
    // The temporary folder must hold only keep.rdf, so no other file from the abandoned write may
    // be left behind.
    EXPECT_EQ(QDir(QDir::tempPath()).entryList(QDir::Files), QStringList{"keep.rdf"});
}

TEST(ReportDocFormat, FilesThatCannotBeCreatedOrOpenedNameTheFile) {
    TReportDocFormat doc;
    doc.SetFileName(tempPath("no/such/folder/x.rdf"));
    std::string message;
    // The folder does not exist, so both creating and opening fail, and the message quotes the
    // path.
    EXPECT_EQ(errorKindOf([&] { doc.BeginWrite(1); }, &message), Kind::FileAccess);
    EXPECT_THAT(message,
                ::testing::StartsWith("Cannot create file \"" + tempPath("no/such/folder/x.rdf") + "\"."));
    EXPECT_EQ(errorKindOf([&] { doc.Open(); }, &message), Kind::FileAccess);
    EXPECT_THAT(message, ::testing::StartsWith("Cannot open file \""));
}

TEST(ReportDocFormat, DamagedCompressedPageRaisesCorruptFile) {
    const std::string path = tempPath("corrupt.rdf");
    writeDocument(path, makePages(1, 3));
    // With one compressed page, its stream starts at 305 with the 4-byte uncompressed size.
    QByteArray file = readFile(path);
    // The block's code count: no codes where the page still needs bytes.
    file[305 + 4] = 0;
    file[305 + 5] = 0;
    writeFile(path, file);
    EXPECT_THROW(readDocument(path), ECorruptFile);
}

TEST(ReportDocFormat, EveryTruncationOfADocumentFailsCleanly) {
    const std::string path = tempPath("truncated.rdf");
    const auto pages = makePages(3, 2);
    writeDocument(path, pages);
    const QByteArray good = readFile(path);
    // Tries every prefix from 0 bytes up to one byte short of the full file. Zero bytes is an
    // empty document; any other result must be the full pages, InvalidFormat or ECorruptFile, and
    // anything else escapes and fails the test.
    for (int length = 0; length < good.size(); ++length) {
        writeFile(path, good.left(length));
        try {
            const auto read = readDocument(path);
            // Only cuts inside the last page's padding bits can still read.
            EXPECT_TRUE(read.empty() || read == pages) << "cut to " << length;
        } catch (const EReportDocError& error) {
            EXPECT_EQ(error.kind(), Kind::InvalidFormat) << "cut to " << length;
        } catch (const ECorruptFile&) {
        }
    }
}

TEST(FileInfo, TextsAreCutAndKeptInTheWesternCodePage) {
    const std::string path = tempPath("info.rdf");
    {
        TReportDocFormat doc;
        doc.SetFileName(path);
        doc.FileInfo().SetTitle(std::string(40, 'T'));
        doc.FileInfo().SetAuthor("Zoë Müller – Œuvre €");
        doc.FileInfo().SetSubject(std::string(60, 'S'));
        doc.FileInfo().SetComments("日本");
        doc.FileInfo().SetKeyWords("breaks, posture");
        doc.BeginWrite(0);
        doc.EndWrite();
    }
    const QByteArray file = readFile(path);
    // Each text is a length byte followed by its characters. The 40-character title keeps 30,
    // filling bytes 34 to 63, and the author's length byte follows at info offset 31.
    EXPECT_EQ(file[33], 30);
    EXPECT_EQ(file.mid(34, 30), QByteArray(30, 'T'));
    EXPECT_EQ(file[33 + 31], 20);
    // Each of the 20 characters takes one byte; the dash, Œ and € take places in 0x80..0x9F.
    EXPECT_EQ(file.mid(33 + 32, 20), QByteArray("Zo\xEB M\xFCller \x96 \x8C"
                                                "uvre \x80"));

    TReportDocFormat doc;
    doc.SetFileName(path);
    doc.Open();
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_EQ(doc.FileInfo().Title(), std::string(30, 'T'));
    EXPECT_EQ(doc.FileInfo().Author(), "Zoë Müller – Œuvre €");
    EXPECT_EQ(doc.FileInfo().Subject(), std::string(50, 'S'));
    EXPECT_EQ(doc.FileInfo().Comments(), "??");
    EXPECT_EQ(doc.FileInfo().KeyWords(), "breaks, posture");
}

TEST(FileInfo, FileDateIsTodayAndTakesShortDates) {
    TReportDocFormat doc;
    TFileInfo& info = doc.FileInfo();
    // A new document's date is today in the short "ddddd" form. An empty string is ignored, and
    // text that is not a date throws std::invalid_argument; both keep the previous date.
    EXPECT_EQ(info.FileDate(), FormatDateTime("ddddd", Today()));
    const std::string date = FormatDateTime("ddddd", *TryEncodeDate(2008, 3, 5));
    info.SetFileDate(date);
    EXPECT_EQ(info.FileDate(), date);
    info.SetFileDate("");
    EXPECT_EQ(info.FileDate(), date);
    EXPECT_THROW(info.SetFileDate("no date"), std::invalid_argument);
    EXPECT_EQ(info.FileDate(), date);
}

TEST(FileInfo, DateBelowTwoReadsEmpty) {
    const std::string path = tempPath("nodate.rdf");
    writeDocument(path, {});
    QByteArray file = readFile(path);
    // The date is a double at info offset 64, and 1.5 reads back as an empty date.
    setNumberAt(file, 33 + 64, 1.5);
    writeFile(path, file);
    TReportDocFormat doc;
    doc.SetFileName(path);
    doc.Open();
    EXPECT_EQ(doc.FileInfo().FileDate(), "");
}

TEST(ReportDocEncryption, FlaggedFileWithPlainPagesStaysReadable) {
    const std::string path = tempPath("flagged.rdf");
    const auto pages = makePages(2, 3);
    writeDocument(path, pages);
    QByteArray file = readFile(path);
    // Only the encrypted flag is set while the pages stay plain, so they read without the key
    // being asked for.
    file[33 + 63] = 1;
    writeFile(path, file);

    TReportDocFormat doc;
    doc.SetFileName(path);
    int asked = 0;
    doc.SetOnAskForKey([&](TReportDocFormat&, std::string&) { ++asked; });
    doc.Open();
    EXPECT_TRUE(doc.Encrypted());
    EXPECT_EQ(readPage(doc, 1), pages[0]);
    EXPECT_EQ(readPage(doc, 2), pages[1]);
    EXPECT_EQ(asked, 0);
}

TEST(ReportDocEncryption, PagesReadWithTheRightPasswordOnly) {
    const std::string path = tempPath("secret.rdf");
    const auto pages = makePages(2, 3);
    writeDocument(path, pages, {.encrypted = true, .key = "s3cret pass"});

    const QByteArray file = readFile(path);
    EXPECT_EQ(file[33 + 63], 1);
    // An encrypted file carries GCM1 at info offset 225, and neither the page's first 64 bytes nor
    // the password appear in it.
    EXPECT_EQ(file.mid(33 + 225, 4), QByteArray("GCM1"));
    EXPECT_FALSE(file.contains(pages[0].left(64)));
    EXPECT_FALSE(file.contains("s3cret pass"));

    EXPECT_EQ(readDocument(path, "s3cret pass"), pages);
    std::string message;
    // A wrong password raises WrongKey; no password at all raises KeyRequired.
    EXPECT_EQ(errorKindOf([&] { readDocument(path, "wrong"); }, &message), Kind::WrongKey);
    EXPECT_EQ(message, "The password is not correct for this document.");
    EXPECT_EQ(errorKindOf([&] { readDocument(path); }, &message), Kind::KeyRequired);
}

TEST(ReportDocEncryption, TheKeyIsAskedForEachPage) {
    const std::string path = tempPath("asked.rdf");
    const auto pages = makePages(2, 3);
    writeDocument(path, pages, {.compressed = false, .encrypted = true, .key = "pw"});
    TReportDocFormat doc;
    doc.SetFileName(path);
    doc.SetKey("given");
    std::vector<std::string> offered;
    // The handler gets the sender and the current key for each page read. The key it sets is kept,
    // so the second page is offered "pw".
    doc.SetOnAskForKey([&](TReportDocFormat& sender, std::string& key) {
        EXPECT_EQ(&sender, &doc);
        offered.push_back(key);
        key = "pw";
    });
    EXPECT_EQ(readPage(doc, 1), pages[0]);
    EXPECT_EQ(readPage(doc, 2), pages[1]);
    EXPECT_EQ(offered, (std::vector<std::string>{"given", "pw"}));
}

TEST(ReportDocEncryption, TamperedOrMovedPagesAreDamaged) {
    const std::string path = tempPath("tampered.rdf");
    writeDocument(path, makePages(2, 3), {.encrypted = true, .key = "pw"});
    QByteArray file = readFile(path);
    const int second = static_cast<int>(numberAt<int64_t>(file, 305));
    // Flips one bit 20 bytes into the second page; the first page still decodes to a QPicture
    // stream.
    file[second + 20] = static_cast<char>(file[second + 20] ^ 1);
    writeFile(path, file);
    TReportDocFormat doc;
    doc.SetFileName(path);
    doc.SetKey("pw");
    EXPECT_EQ(readPage(doc, 1).left(4), QByteArray("QPIC"));
    std::string message;
    EXPECT_EQ(errorKindOf([&] { readPage(doc, 2); }, &message), Kind::DamagedPage);
    EXPECT_EQ(message, "Page 2 of the document is damaged.");
}

TEST(ReportDocEncryption, EncryptingNeedsAPassword) {
    TReportDocFormat doc;
    doc.SetFileName(tempPath("nokey.rdf"));
    doc.SetEncrypted(true);
    // Encrypting without a key fails in BeginWrite before any file is created.
    EXPECT_EQ(errorKindOf([&] { doc.BeginWrite(1); }), Kind::KeyRequired);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(tempPath("nokey.rdf"))));
}

}  // namespace
}  // namespace tw
