#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

// The page store: the byte images of the finished pages, one after the other. It
// stays in memory until it holds more than 100000 bytes and then moves into a
// temporary file ("prnt..." in the temporary folder), so long documents do not
// hold every page in memory. The file is removed with the list.
class TPageList {
  public:
    static constexpr int64_t kMemoryLimit = 100000;

    TPageList();
    ~TPageList();
    TPageList(const TPageList&) = delete;
    TPageList& operator=(const TPageList&) = delete;

    // Appends a page; throws EPagePrinter when the temporary file cannot be made
    // or written.
    void Add(const QByteArray& page);
    // Page Index (0-based); empty outside the list or when the file cannot be read.
    QByteArray GetPage(int index) const;

    int Count() const { return static_cast<int>(offsets_.size()) - 1; }
    bool InMemory() const { return fd_ < 0; }
    const std::string& FileName() const { return fileName_; }

  private:
    void moveToFile();
    void writeAt(int64_t offset, const char* data, int64_t size);

    std::string fileName_;
    std::vector<int64_t> offsets_;  // page i spans offsets_[i] to offsets_[i + 1]
    int fd_ = -1;
    QByteArray memory_;
};

}  // namespace tw
