#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "breaklog/cluster_item.h"

// Writing the table file format: exactly the bytes the loader reads.
namespace tw {

// Magic, version 1.0 as an extended float, the integer 0, the data set identifier
// and the field definitions. Each item stores, in declaration order, the
// properties that differ from a new item's (Caption only when it differs from
// FieldName, Alignment only when it differs from what DataType sets), and always
// FieldIndex, which a loaded item needs to find its column.
std::string EncodeClusterListHeader(std::string_view dataSetId, const TClusterItems& fields);

// One record value: a short string up to 255 bytes, a long string beyond.
void AppendClusterListRecord(std::string& out, std::string_view record);

// Writes a whole table file, replacing Path atomically. False with Error on failure.
bool SaveClusterListFile(const std::string& path, std::string_view dataSetId, const TClusterItems& fields,
                         const std::vector<std::string>& records, std::string& error);

// Appends records to one table file. A missing (or empty) file is started with the
// given header. An existing file must load, hold the same fields, in the same
// columns, and keep within kMaxTableFileBytes; otherwise nothing is written. Every
// append writes the whole new file beside the old one and renames it over, so the
// file loads at every moment, also when the writer is killed halfway.
class ClusterListAppender {
  public:
    enum class Failure {
        none,
        damaged,  // the file is there but is no table file of these fields (or too large to be one)
        other,    // it could not be read or written
    };

    ClusterListAppender(std::string path, std::string_view dataSetId, const TClusterItems& fields);

    bool Append(const std::vector<std::string>& records);
    const std::string& Path() const { return path_; }
    const std::string& LastError() const { return error_; }
    Failure LastFailure() const { return failure_; }

  private:
    bool fieldsMatch(const TClusterItems& fields) const;

    std::string path_;
    std::string header_;
    std::vector<std::string> fieldNames_;
    std::string error_;
    Failure failure_ = Failure::none;
};

}  // namespace tw
