#pragma once

#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "print/document/file_info.h"
#include "print/document/info_block.h"
#include "print/document/page_cipher.h"
#include "print/document/report_doc_error.h"

namespace tw {

class TReportDocFormat;

// Asked for the password of an encrypted document; GetKey comes in holding Key.
using TOnAskForKey = std::function<void(TReportDocFormat& sender, std::string& GetKey)>;

// The report document file (".rdf"): the pages of a finished report, each a page
// stream (QPicture) as the print engine saves it, after a header, an info block
// and an index of page offsets. Pages are compressed with TLHACompression when
// Compressed is set, and sealed with AES-256-GCM when Encrypted is set with a Key.
//
// Writing: set FileName, Compressed, Encrypted, Key and FileInfo; BeginWrite(N);
// AddPage for each page in order; EndWrite. The file appears under FileName only
// when EndWrite succeeds; until then an existing file of that name stays as it was.
// Reading: set FileName; Open; ReadPage(1..PageCount).
//
// Bad files raise EReportDocError (kind InvalidFormat: "Invalid File Format"),
// damaged compressed pages ECorruptFile.
class TReportDocFormat {
  public:
    static constexpr int64_t kIndexOffset = 297;  // the index follows the header and info block

    TReportDocFormat();
    ~TReportDocFormat();
    TReportDocFormat(const TReportDocFormat&) = delete;
    TReportDocFormat& operator=(const TReportDocFormat&) = delete;

    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }
    bool Active() const { return mode_ != Mode::Inactive; }
    bool Compressed() const { return info_.compressed(); }
    void SetCompressed(bool on) { info_.setCompressed(on); }
    bool Encrypted() const { return info_.encrypted(); }
    void SetEncrypted(bool on) { info_.setEncrypted(on); }
    const std::string& Key() const { return key_; }
    void SetKey(std::string key) { key_ = std::move(key); }
    void SetOnAskForKey(TOnAskForKey handler) { onAskForKey_ = std::move(handler); }
    TFileInfo& FileInfo() { return fileInfo_; }
    int PageCount() const { return pageCount_; }

    // Starts a document of `pageCount` pages (the header, the info block as it
    // stands and an empty index). Encrypted needs a Key.
    void BeginWrite(int pageCount);
    // Appends the page held by Stream (all of it, from its start). False when no
    // document is being written, the stream is empty, all declared pages were
    // added already or the file would pass 2 GiB. A page that is no page stream
    // raises EReportDocError (UnsupportedPage).
    bool AddPage(QIODevice& stream);
    // Records the pages added and the index, and puts the file in place.
    void EndWrite();

    // Opens FileName and reads its header, info block and index. An empty file is
    // a document of no pages.
    void Open();
    // Writes page N (1-based) at Stream's position, decompressed and decrypted, and
    // rewinds Stream. Opens the file first when needed. A number outside
    // 1..PageCount leaves Stream unchanged.
    void ReadPage(int pageNumber, QIODevice& stream);
    // Releases the file and forgets its pages (PageCount is 0 again); a document
    // being written is dropped.
    void Close();

  private:
    enum class Mode { Inactive, Writing, Reading };

    void write(const void* data, int64_t size);
    void seekTo(int64_t offset);
    std::vector<uint8_t> readRange(int64_t offset, int64_t size);
    std::vector<uint8_t> unsealPage(int pageNumber, std::vector<uint8_t> stored);
    const PageCipher& readCipher();
    [[noreturn]] void fail(EReportDocError::Kind kind, const std::string& message, const std::string& detail);
    // "Cannot <verb> file ...", with the system's reason.
    [[noreturn]] void failAccess(const std::string& verb, const std::string& reason);
    [[noreturn]] void invalid(const std::string& detail);

    std::string fileName_;
    std::string key_;
    TOnAskForKey onAskForKey_;
    InfoBlock info_;
    TFileInfo fileInfo_{info_};

    Mode mode_ = Mode::Inactive;
    std::unique_ptr<QSaveFile> writer_;
    std::unique_ptr<QFile> reader_;
    int declaredCount_ = 0;
    int pageCount_ = 0;
    std::vector<int64_t> offsets_;
    int64_t fileSize_ = 0;
    // The cipher of the document in hand, and the password it was derived from.
    std::unique_ptr<PageCipher> cipher_;
    std::string cipherKey_;
};

}  // namespace tw
