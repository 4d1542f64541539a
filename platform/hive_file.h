#pragma once

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/hive_document.h"

namespace tw::platform {

// One hive file: a parsed copy kept in step with the file, and locked updates.
// Not thread-safe; the store serialises the calls.
class HiveFile {
  public:
    enum class Change { Changed, Unchanged, Refused };
    using Changer = std::function<Change(HiveDocument&)>;

    explicit HiveFile(std::string path) : path_(std::move(path)) {}
    ~HiveFile();
    HiveFile(const HiveFile&) = delete;
    HiveFile& operator=(const HiveFile&) = delete;

    // The hive as the file now holds it (empty when there is no file); null when
    // the file cannot be read or does not parse. Valid until the next call.
    const HiveDocument* current();

    // Under the file's lock: reads the newest hive, lets `change` edit it and, when
    // it changed, replaces the file. False when the hive cannot be read, the change
    // is refused or the file cannot be written; the file is then left as it was.
    // Error then names the file and why (for a file that does not parse, its line),
    // except for a refused change, which leaves it alone.
    bool update(const Changer& change, std::string* error = nullptr);

  private:
    void refresh();
    void load();
    void forget();
    bool writeFile(const std::string& text, std::string& error);
    bool fail(const std::string& reason, std::string* error) const;

    std::string path_;
    // The file the copy was read from, held open so that its inode number cannot be
    // reused by a later file: same inode, size and times then mean the same content.
    int fd_ = -1;
    struct stat identity_ {};
    bool missing_ = false;
    std::optional<HiveDocument> document_;
    std::string problem_;   // why document_ is empty: "it does not parse at line 3: ..."
    std::string reported_;  // the problem last sent to the debug output
};

}  // namespace tw::platform
