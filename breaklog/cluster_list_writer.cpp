/*
 * Produces the byte layout that ClusterListLoader and ClusterValueReader read: each value is a
 * type byte followed by its data. Integers take the smallest width that holds them, and strings
 * take a short or long form by length. EncodeClusterListHeader builds the header from the put
 * helpers, and records follow as plain strings. SaveClusterListFile writes the header and all
 * records in one atomic write. ClusterListAppender first loads any existing file through
 * TClusterList, then rewrites the old bytes with the new records after them.
 */
#include "breaklog/cluster_list_writer.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "breaklog/cluster_list.h"
#include "breaklog/cluster_value_reader.h"
#include "breaklog/file_io.h"
#include "lib/strings.h"

namespace tw {
namespace {

// 1.0 as an x87 extended float: mantissa 0x8000000000000000, exponent 0x3FFF.
constexpr char kVersionOne[] = {'\x00', '\x00', '\x00', '\x00', '\x00',
                                '\x00', '\x00', '\x80', '\xFF', '\x3F'};

// Writes the lowest byte first. For example, 0x1234 with 2 bytes gives 0x34 then 0x12.
void putLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void putType(std::string& out, ClusterValueType type) {
    out += static_cast<char>(type);
}

// A single length byte holds only 0 to 255. putString checks for this before calling, and property
// names are short literals.
void putName(std::string& out, std::string_view name) {
    out += static_cast<char>(name.size());
    out += name;
}

// For example, a 300-byte text gives vaLString, the length bytes 0x2C 0x01 0x00 0x00, then the 300
// bytes. A 255-byte text still uses the short form.
void putString(std::string& out, std::string_view text) {
    if (text.size() <= 255) {
        putType(out, vaString);
        putName(out, text);
    } else {
        putType(out, vaLString);
        putLittleEndian(out, static_cast<uint32_t>(text.size()), 4);
        out += text;
    }
}

// The cast to uint32_t keeps the two's complement bits, so the low bytes also encode negative
// values. For example, -1 gives vaInt8 0xFF, and 200 (above 127) gives vaInt16 0xC8 0x00.
void putInteger(std::string& out, int value) {
    if (value >= std::numeric_limits<int8_t>::min() && value <= std::numeric_limits<int8_t>::max()) {
        putType(out, vaInt8);
        putLittleEndian(out, static_cast<uint32_t>(value), 1);
    } else if (value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max()) {
        putType(out, vaInt16);
        putLittleEndian(out, static_cast<uint32_t>(value), 2);
    } else {
        putType(out, vaInt32);
        putLittleEndian(out, static_cast<uint32_t>(value), 4);
    }
}

void putIdent(std::string& out, std::string_view name) {
    putType(out, vaIdent);
    putName(out, name);
}

// Properties are written in ItemProperty order and close with a terminator. A property left out
// loads as the value a new item holds, so each skip condition must match a new TClusterItem's
// default.
void putItem(std::string& out, const TClusterItem& item) {
    putType(out, vaList);
    if (!item.Caption.empty() && item.Caption != item.FieldName) {
        putName(out, "Caption");
        putString(out, item.Caption);
    }
    if (!item.FieldName.empty()) {
        putName(out, "FieldName");
        putString(out, item.FieldName);
    }
    if (item.DataType() != ftUnknown) {
        putName(out, "DataType");
        putIdent(out, FieldTypeName(item.DataType()));
    }
    const auto putFlag = [&out](std::string_view name, bool value) {
        putName(out, name);
        putType(out, value ? vaTrue : vaFalse);
    };
    if (item.Required) putFlag("Required", true);
    if (item.Size != 0) {
        putName(out, "Size");
        putInteger(out, item.Size);
    }
    if (item.IsKey) putFlag("IsKey", true);
    if (!item.Visible) putFlag("Visible", false);
    if (item.ReadOnly) putFlag("ReadOnly", true);
    if (item.Kind != ckData) {
        putName(out, "Kind");
        putIdent(out, ItemKindName(item.Kind));
    }
    if (item.Alignment != DefaultAlignment(item.DataType())) {
        putName(out, "Alignment");
        putIdent(out, AlignmentName(item.Alignment));
    }
    if (item.StoredDisplayWidth() > 0) {
        putName(out, "DisplayWidth");
        putInteger(out, item.StoredDisplayWidth());
    }
    putName(out, "FieldIndex");
    putInteger(out, item.FieldIndex);
    if (!item.DisplayFormat.empty()) {
        putName(out, "DisplayFormat");
        putString(out, item.DisplayFormat);
    }
    putType(out, vaNull);
}

// For example, {"A", "B"} gives "A, B", and an empty list gives "".
std::string joinedNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

}  // namespace

// The integer 0 fills the slot the loader reads and ignores. The collection closes with a
// terminator after the last item, even when there are no fields.
std::string EncodeClusterListHeader(std::string_view dataSetId, const TClusterItems& fields) {
    std::string out;
    putString(out, "RQCL");
    putType(out, vaExtended);
    out.append(kVersionOne, sizeof kVersionOne);
    putInteger(out, 0);
    putString(out, dataSetId);
    putType(out, vaCollection);
    for (int i = 0; i < fields.Count(); ++i)
        putItem(out, fields[i]);
    putType(out, vaNull);
    return out;
}

void AppendClusterListRecord(std::string& out, std::string_view record) {
    putString(out, record);
}

// The whole file is built in memory, then written in a single WriteFileAtomically call.
bool SaveClusterListFile(const std::string& path, std::string_view dataSetId, const TClusterItems& fields,
                         const std::vector<std::string>& records, std::string& error) {
    std::string bytes = EncodeClusterListHeader(dataSetId, fields);
    for (const std::string& record : records)
        AppendClusterListRecord(bytes, record);
    return WriteFileAtomically(path, {bytes}, error);
}

// The header is encoded once, here, and reused for every new file. The field names are kept to
// compare against an existing file.
ClusterListAppender::ClusterListAppender(std::string path, std::string_view dataSetId,
                                         const TClusterItems& fields)
    : path_(std::move(path)), header_(EncodeClusterListHeader(dataSetId, fields)) {
    for (int i = 0; i < fields.Count(); ++i)
        fieldNames_.push_back(fields[i].FieldName);
}

// Names are compared without regard to case, and each existing item's FieldIndex must equal its
// position. For example, fields X with FieldIndex 1 and Y with FieldIndex 0 fail, even when the
// names match.
bool ClusterListAppender::fieldsMatch(const TClusterItems& fields) const {
    if (fields.Count() != static_cast<int>(fieldNames_.size())) return false;
    for (int i = 0; i < fields.Count(); ++i) {
        if (!SameText(fields[i].FieldName, fieldNames_[static_cast<size_t>(i)]) ||
            fields[i].FieldIndex != i) {
            return false;
        }
    }
    return true;
}

bool ClusterListAppender::Append(const std::vector<std::string>& records) {
    const auto fail = [this](Failure failure, std::string error) {
        failure_ = failure;
        error_ = std::move(error);
        return false;
    };
    // Reset at the start, so LastFailure describes only this call.
    failure_ = Failure::none;
    std::string existing;
    bool continuing = false;
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0) {
        std::string error;
        bool tooLarge = false;
        std::optional<std::string> bytes = ReadFileBytes(path_, error, kMaxTableFileBytes, &tooLarge);
        // A file over the size cap counts as damaged. Any other read failure counts as other.
        if (!bytes) return fail(tooLarge ? Failure::damaged : Failure::other, error);
        TClusterList table;
        if (!table.LoadFromBytes(*bytes, path_)) return fail(Failure::damaged, table.LastError().Message);
        // An empty file, or one that ends before its fields, is started afresh.
        continuing = table.FieldCount() > 0 || table.RecordCount() > 0;
        if (continuing && !fieldsMatch(table.FieldDefs()))
            return fail(Failure::damaged,
                        path_ + ": the file holds other fields than " + joinedNames(fieldNames_));
        existing = std::move(*bytes);
    } else if (errno != ENOENT) {
        // Any stat failure other than a missing file stops the append without writing.
        return fail(Failure::other, "Cannot open file \"" + path_ + "\". " + std::strerror(errno));
    }
    std::string tail;
    for (const std::string& record : records)
        AppendClusterListRecord(tail, record);
    // Writes the old file's bytes, or the header for a new or emptied file, followed by the new
    // records. On failure WriteFileAtomically fills error_.
    if (WriteFileAtomically(path_, {continuing ? std::string_view(existing) : header_, tail}, error_))
        return true;
    failure_ = Failure::other;
    return false;
}

}  // namespace tw
