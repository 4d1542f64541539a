/*
 * Keeps the finished page images as one run of bytes plus a table of end offsets, first in a
 * QByteArray and, once that grows past kMemoryLimit, in a temporary file addressed by offset. Add
 * decides when to move and where to write, GetPage slices the same run from memory or reads it
 * back with pread, and the destructor closes and removes the file.
 */
#include "print/engine/page_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "print/engine/print_errors.h"
#include "print/engine/print_misc.h"

namespace tw {

// The offsets start with a single 0, so Count is 0 and the first page begins at byte 0.
TPageList::TPageList() : offsets_{0} {}

TPageList::~TPageList() {
    if (fd_ >= 0) close(fd_);
    if (!fileName_.empty()) unlink(fileName_.c_str());
}

void TPageList::Add(const QByteArray& page) {
    // The limit is checked before appending, so memory can exceed it by one page: 99000 bytes plus
    // a 5000-byte page stays in memory, and the next Add moves all 104000 bytes to the file.
    if (InMemory() && memory_.size() > kMemoryLimit) moveToFile();
    const int64_t end = offsets_.back();
    if (InMemory()) {
        memory_.append(page);
    } else {
        writeAt(end, page.constData(), page.size());
    }
    offsets_.push_back(end + page.size());
}

QByteArray TPageList::GetPage(int index) const {
    if (index < 0 || index >= Count()) return {};
    const int64_t start = offsets_[static_cast<size_t>(index)];
    const int64_t size = offsets_[static_cast<size_t>(index) + 1] - start;
    if (InMemory()) return memory_.mid(static_cast<qsizetype>(start), static_cast<qsizetype>(size));
    QByteArray page(static_cast<qsizetype>(size), Qt::Uninitialized);
    int64_t done = 0;
    while (done < size) {
        const ssize_t got = pread(fd_, page.data() + done, static_cast<size_t>(size - done), start + done);
        // A read interrupted by a signal is retried; end of file or any other error gives an empty
        // page.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return {};
        done += got;
    }
    return page;
}

void TPageList::moveToFile() {
    const std::string name = MakeTempFileName("prnt");
    const int fd = name.empty() ? -1 : open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        if (!name.empty()) unlink(name.c_str());
        throw EPagePrinter("Unable to create a temporary page file: " + std::string(std::strerror(errno)));
    }
    fileName_ = name;
    fd_ = fd;
    // If the copy fails, the file is closed and removed and fd_ reset, so InMemory stays true and
    // memory_ still holds every page when the error is rethrown.
    try {
        writeAt(0, memory_.constData(), memory_.size());
    } catch (const EPagePrinter&) {
        // The pages stay in memory, where they are still whole.
        close(fd_);
        unlink(fileName_.c_str());
        fd_ = -1;
        fileName_.clear();
        throw;
    }
    // Memory is released only after the whole copy succeeded.
    memory_ = QByteArray();
}

void TPageList::writeAt(int64_t offset, const char* data, int64_t size) {
    int64_t done = 0;
    while (done < size) {
        const ssize_t put = pwrite(fd_, data + done, static_cast<size_t>(size - done), offset + done);
        if (put < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so it is reported as a full disk (ENOSPC).
        if (put <= 0) {
            throw EPagePrinter("Unable to write the temporary page file " + fileName_ + ": " +
                               std::strerror(put < 0 ? errno : ENOSPC));
        }
        done += put;
    }
}

}  // namespace tw
