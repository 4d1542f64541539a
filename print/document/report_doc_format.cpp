/*
 * Reads and writes report document files. A file is a 297-byte header, then an index of 8-byte
 * page offsets, then the page data. The header holds the magic text, the version as a double, the
 * index offset, the first page offset, the page count and the 264-byte info block. Writing runs
 * BeginWrite, then AddPage for each page, then EndWrite, which patches the count and the index and
 * commits a QSaveFile. Open checks the header and every offset, and ReadPage then opens the pages
 * by sealing and compression in reverse order. Close resets all state, and each operation starts
 * with it.
 */
#include "print/document/report_doc_format.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "lib/date_time.h"
#include "lib/numbers.h"
#include "print/document/byte_text.h"
#include "print/document/lha_compression.h"
#include "print/document/little_endian.h"
#include "print/document/page_format.h"

namespace tw {

namespace {

// Five bytes, the space included. The version double sits at 5, the offsets at 13 and 21, the
// int32 count at 29, and the info block from 33 to 296.
constexpr std::string_view kMagic = "RDF2 ";
constexpr double kVersion = 1.0;
constexpr int64_t kVersionAt = 5;
constexpr int64_t kIndexOffsetAt = 13;
constexpr int64_t kFirstPageAt = 21;
constexpr int64_t kPageCountAt = 29;
constexpr int64_t kInfoAt = 33;
constexpr int64_t kEntrySize = 8;
// Page offsets are 32-bit numbers in the format's readers.
constexpr int64_t kMaxFileSize = std::numeric_limits<int32_t>::max();

std::string inQuotes(const std::string& fileName) {
    return "\"" + fileName + "\"";
}

// The view points into data and is valid only while data lives unchanged.
std::span<const uint8_t> bytesOf(const QByteArray& data) {
    return {reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())};
}

}  // namespace

TReportDocFormat::TReportDocFormat() {
    // A new document carries today's date unless the caller sets another.
    info_.setFileDate(Today());
}

TReportDocFormat::~TReportDocFormat() {
    // Closing cancels an unfinished write, so the target file is not replaced by half a document.
    Close();
}

void TReportDocFormat::fail(EReportDocError::Kind kind, const std::string& message,
                            const std::string& detail) {
    // This always throws. Callers rely on it not returning.
    throw EReportDocError(kind, message, inQuotes(fileName_) + ": " + detail);
}

void TReportDocFormat::failAccess(const std::string& verb, const std::string& reason) {
    fail(EReportDocError::Kind::FileAccess, "Cannot " + verb + " file " + inQuotes(fileName_) + ". " + reason,
         reason);
}

void TReportDocFormat::invalid(const std::string& detail) {
    // The object is closed before the throw, so it is inactive after a bad file.
    Close();
    fail(EReportDocError::Kind::InvalidFormat, "Invalid File Format", detail);
}

void TReportDocFormat::BeginWrite(int pageCount) {
    Close();
    // The limit keeps the header and index below the 2 GiB limit: (2147483647 - 297) / 8 =
    // 268435418 pages.
    if (pageCount < 0 || pageCount > (kMaxFileSize - kIndexOffset) / kEntrySize) {
        throw std::invalid_argument("A report document cannot hold " + std::to_string(pageCount) + " pages.");
    }
    if (Encrypted()) {
        if (key_.empty()) {
            fail(EReportDocError::Kind::KeyRequired, "A password is required.",
                 "the document is to be encrypted but has no password");
        }
        // Each document gets a fresh salt. cipherKey_ records the password the cipher was built
        // from, so readCipher can reuse the cipher.
        InfoBlock::CipherHeader header{PageCipher::kIterations, PageCipher::NewSalt(), {}};
        cipher_ = std::make_unique<PageCipher>(key_, header.salt, header.iterations);
        header.check = cipher_->check();
        cipherKey_ = key_;
        info_.setCipherHeader(header);
    } else {
        // Without this, the cipher marker of an earlier document could remain in the info block of
        // an unencrypted one.
        info_.clearReserved();
    }

    // QSaveFile writes elsewhere, and the named file changes only at commit.
    writer_ = std::make_unique<QSaveFile>(QString::fromStdString(fileName_));
    if (!writer_->open(QIODevice::WriteOnly)) {
        const std::string reason = writer_->errorString().toStdString();
        writer_.reset();
        failAccess("create", reason);
    }
    mode_ = Mode::Writing;
    declaredCount_ = pageCount;
    pageCount_ = 0;
    offsets_.clear();

    // The first page offset is 297 + 8 × the declared count. The count written here is patched in
    // EndWrite.
    std::array<uint8_t, kIndexOffset> header{};
    std::copy(kMagic.begin(), kMagic.end(), header.begin());
    le::store(header.data() + kVersionAt, kVersion);
    le::store(header.data() + kIndexOffsetAt, kIndexOffset);
    le::store(header.data() + kFirstPageAt, kIndexOffset + kEntrySize * pageCount);
    le::store(header.data() + kPageCountAt, int32_t{pageCount});
    std::copy(info_.bytes().begin(), info_.bytes().end(), header.begin() + kInfoAt);
    write(header.data(), static_cast<int64_t>(header.size()));
    // Every index entry is -1 until the document is finished.
    const std::vector<uint8_t> unset(static_cast<size_t>(kEntrySize * pageCount), 0xFF);
    // Open rejects an index entry of -1.
    write(unset.data(), static_cast<int64_t>(unset.size()));
}

bool TReportDocFormat::AddPage(QIODevice& stream) {
    if (mode_ != Mode::Writing || pageCount_ >= declaredCount_) return false;
    // A device that can seek is read from its start, so a stream the caller has just written is
    // read whole.
    if (!stream.isSequential()) stream.seek(0);
    const QByteArray data = stream.readAll();
    // Empty input, a page too large to compress, or a file that would pass 2 GiB makes the call
    // return false rather than throw.
    if (data.isEmpty()) return false;
    const std::span<const uint8_t> page = bytesOf(data);
    if (!IsPageStream(page)) {
        fail(EReportDocError::Kind::UnsupportedPage,
             "Page " + std::to_string(pageCount_ + 1) + " is " + DescribeForeignPage(page) +
                 ", not a page of this program.",
             "page " + std::to_string(pageCount_ + 1) + " was not added");
    }
    std::vector<uint8_t> stored;
    if (Compressed()) {
        if (!TLHACompression::Compress(page, stored)) return false;
    } else {
        stored.assign(page.begin(), page.end());
    }
    // Pages are compressed before they are sealed, since cipher text does not compress. The
    // 1-based number matches the one ReadPage passes to Open.
    if (cipher_) stored = cipher_->Seal(stored, static_cast<uint32_t>(pageCount_ + 1));
    const int64_t offset = writer_->pos();
    // Example: a page of 100 bytes at offset 2147483600 would end past 2147483647 and is refused.
    if (offset + static_cast<int64_t>(stored.size()) > kMaxFileSize) return false;
    write(stored.data(), static_cast<int64_t>(stored.size()));
    offsets_.push_back(offset);
    ++pageCount_;
    return true;
}

void TReportDocFormat::EndWrite() {
    if (mode_ == Mode::Writing) {
        std::array<uint8_t, 4> count;
        // The count becomes the number of pages actually added, which may be fewer than declared.
        // The first page offset keeps the declared count, and Open accepts that, since it lies
        // past the shorter index.
        le::store(count.data(), int32_t{pageCount_});
        seekTo(kPageCountAt);
        write(count.data(), static_cast<int64_t>(count.size()));
        std::vector<uint8_t> index(offsets_.size() * kEntrySize);
        for (size_t i = 0; i < offsets_.size(); ++i)
            le::store(index.data() + i * kEntrySize, offsets_[i]);
        seekTo(kIndexOffset);
        write(index.data(), static_cast<int64_t>(index.size()));
        // When commit fails, writer_ stays set and a later Close cancels it.
        if (!writer_->commit()) failAccess("write", writer_->errorString().toStdString());
        writer_.reset();
    }
    // After commit, writer_ is empty, so Close cancels nothing.
    Close();
}

void TReportDocFormat::Open() {
    Close();
    reader_ = std::make_unique<QFile>(QString::fromStdString(fileName_));
    if (!reader_->open(QIODevice::ReadOnly)) {
        const std::string reason = reader_->errorString().toStdString();
        reader_.reset();
        failAccess("open", reason);
    }
    mode_ = Mode::Reading;
    fileSize_ = reader_->size();
    // An empty file opens as a document of no pages.
    if (fileSize_ == 0) return;
    if (fileSize_ < kIndexOffset) invalid("the file is shorter than the header of a report document");
    if (fileSize_ > kMaxFileSize) invalid("the file is larger than a report document can be (2 GiB)");

    const std::vector<uint8_t> header = readRange(0, kIndexOffset);
    if (!HasTextAt(header, 0, kMagic)) invalid("the file does not begin with \"RDF2 \"");
    const auto version = le::load<double>(header.data() + kVersionAt);
    if (!SameFloat(version, kVersion))
        invalid("the format version " + std::to_string(version) + " is not 1.0");
    const auto indexOffset = le::load<int64_t>(header.data() + kIndexOffsetAt);
    const auto firstPage = le::load<int64_t>(header.data() + kFirstPageAt);
    const auto count = le::load<int32_t>(header.data() + kPageCountAt);
    if (count < 0) invalid("the page count " + std::to_string(count) + " is negative");
    // The index must start right after the header, at 297.
    if (indexOffset != kIndexOffset) invalid("the page index is not at offset 297");
    // The count must fit in the bytes after the header. Example: a file of 1000 bytes holds at
    // most 703 / 8 = 87 entries.
    if (count > (fileSize_ - kIndexOffset) / kEntrySize) {
        invalid("the page count " + std::to_string(count) + " is more than the file can hold");
    }
    // Example: with 3 pages, the first page may not start before 321, and must start on an 8-byte
    // step from 297 and no later than the end of the file.
    if (firstPage < kIndexOffset + kEntrySize * count || firstPage > fileSize_ ||
        (firstPage - kIndexOffset) % kEntrySize != 0) {
        invalid("the first page offset " + std::to_string(firstPage) + " does not follow the index");
    }
    InfoBlock info;
    std::copy(header.begin() + kInfoAt, header.end(), info.bytes().begin());
    if (info.hasCipherHeader()) {
        const uint32_t iterations = info.cipherHeader().iterations;
        // A cipher header needs the encrypted flag. Its iteration count must lie within range,
        // because each password check runs that many PBKDF2 rounds.
        if (!info.encrypted() || iterations < PageCipher::kMinIterations ||
            iterations > PageCipher::kMaxIterations) {
            invalid("the encryption parameters are damaged");
        }
    }

    const std::vector<uint8_t> index = readRange(kIndexOffset, kEntrySize * count);
    std::vector<int64_t> offsets(static_cast<size_t>(count));
    for (size_t i = 0; i < offsets.size(); ++i) {
        const auto offset = le::load<int64_t>(index.data() + i * kEntrySize);
        const std::string page = "page " + std::to_string(i + 1);
        if (offset == -1) invalid(page + " has no offset: the file was never finished");
        // Offsets must rise strictly within the page data, so every page has at least one byte up
        // to the next offset or the end of the file.
        if (offset < firstPage || offset >= fileSize_)
            invalid("the offset of " + page + " lies outside the page data");
        if (i > 0 && offset <= offsets[i - 1])
            invalid("the offset of " + page + " does not follow the page before");
        offsets[i] = offset;
    }
    // Members take the new values only after every check has passed.
    info_ = info;
    offsets_ = std::move(offsets);
    pageCount_ = count;
}

void TReportDocFormat::ReadPage(int pageNumber, QIODevice& stream) {
    if (mode_ == Mode::Inactive) Open();
    // A page number out of range leaves the stream untouched.
    if (mode_ != Mode::Reading || pageNumber < 1 || pageNumber > pageCount_) return;
    const auto index = static_cast<size_t>(pageNumber - 1);
    // Example: pages at 321 and 500 in a file of 800 bytes are 179 and 300 bytes long.
    const int64_t end = pageNumber < pageCount_ ? offsets_[index + 1] : fileSize_;
    std::vector<uint8_t> page = unsealPage(pageNumber, readRange(offsets_[index], end - offsets_[index]));
    if (Compressed()) {
        std::vector<uint8_t> plain;
        // Damaged compressed data raises ECorruptFile, not EReportDocError.
        TLHACompression::Decompress(page, plain);
        page = std::move(plain);
    }
    if (!IsPageStream(page)) {
        fail(EReportDocError::Kind::UnsupportedPage,
             "Page " + std::to_string(pageNumber) + " of the document is " + DescribeForeignPage(page) +
                 ", which this program cannot show.",
             "page " + std::to_string(pageNumber) + " is no page stream");
    }
    stream.write(reinterpret_cast<const char*>(page.data()), static_cast<qint64>(page.size()));
    // The stream is rewound so the caller reads the page from its start.
    stream.seek(0);
}

std::vector<uint8_t> TReportDocFormat::unsealPage(int pageNumber, std::vector<uint8_t> stored) {
    // A document flagged as encrypted without a cipher header holds plain pages.
    if (!info_.hasCipherHeader()) return stored;
    std::optional<std::vector<uint8_t>> page = readCipher().Open(stored, static_cast<uint32_t>(pageNumber));
    if (!page) {
        fail(EReportDocError::Kind::DamagedPage,
             "Page " + std::to_string(pageNumber) + " of the document is damaged.",
             "page " + std::to_string(pageNumber) + " fails its integrity check");
    }
    return std::move(*page);
}

const PageCipher& TReportDocFormat::readCipher() {
    std::string key = key_;
    // The callback may replace the password on every call. Its answer is kept in key_ for later
    // calls.
    if (onAskForKey_) onAskForKey_(*this, key);
    key_ = key;
    if (key.empty()) {
        fail(EReportDocError::Kind::KeyRequired,
             "This document is encrypted: a password is required to open it.", "no password was given");
    }
    // Building a cipher runs the full PBKDF2 count, so one cipher is reused for every page while
    // the password stays the same.
    if (!cipher_ || cipherKey_ != key) {
        const InfoBlock::CipherHeader header = info_.cipherHeader();
        auto cipher = std::make_unique<PageCipher>(key, header.salt, header.iterations);
        // The check is compared with CRYPTO_memcmp. A wrong password is reported here, before any
        // page is tried, instead of as a damaged page.
        if (CRYPTO_memcmp(cipher->check().data(), header.check.data(), header.check.size()) != 0) {
            fail(EReportDocError::Kind::WrongKey, "The password is not correct for this document.",
                 "the password does not match the document's key check");
        }
        cipher_ = std::move(cipher);
        cipherKey_ = key;
    }
    return *cipher_;
}

void TReportDocFormat::Close() {
    // Cancelling discards what a QSaveFile has written so far. key_ is kept for the next document.
    if (writer_) writer_->cancelWriting();
    writer_.reset();
    reader_.reset();
    mode_ = Mode::Inactive;
    // The count goes with the offsets: a count left behind would index an empty list
    // after the next file (an empty one keeps it) is opened.
    offsets_.clear();
    pageCount_ = 0;
    declaredCount_ = 0;
    fileSize_ = 0;
    cipher_.reset();
    // The copy of the password is overwritten before the string is emptied.
    OPENSSL_cleanse(cipherKey_.data(), cipherKey_.size());
    cipherKey_.clear();
}

void TReportDocFormat::write(const void* data, int64_t size) {
    // A short write counts as a failure.
    if (writer_->write(static_cast<const char*>(data), size) != size) {
        failAccess("write", writer_->errorString().toStdString());
    }
}

void TReportDocFormat::seekTo(int64_t offset) {
    if (!writer_->seek(offset)) failAccess("write", writer_->errorString().toStdString());
}

std::vector<uint8_t> TReportDocFormat::readRange(int64_t offset, int64_t size) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A failed seek or a short read is reported as a read failure.
    if (!reader_->seek(offset) || reader_->read(reinterpret_cast<char*>(bytes.data()), size) != size) {
        failAccess("read", reader_->errorString().toStdString());
    }
    return bytes;
}

}  // namespace tw
