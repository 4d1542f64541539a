// Loading a table from its file format: magic, version, an ignored integer, the
// data set identifier, the field definitions as a collection, then one string per
// record until the end of the file.
#include <array>

#include "breaklog/cluster_list.h"
#include "breaklog/cluster_value_reader.h"
#include "breaklog/file_io.h"
#include "lib/numbers.h"
#include "lib/strings.h"

namespace tw {

namespace {

// The enumerators must stay in the same order as kPropertyNames, because propertyNamed turns an
// array index straight into an ItemProperty. A new property therefore goes into both lists at the
// same position.
enum class ItemProperty {
    Caption,
    FieldName,
    DataType,
    Required,
    Size,
    IsKey,
    Visible,
    ReadOnly,
    Kind,
    Alignment,
    DisplayWidth,
    FieldIndex,
    DisplayFormat,
};

// The size of 13 equals the number of ItemProperty enumerators, so each index from 0 to 12 names
// exactly one property.
constexpr std::array<std::string_view, 13> kPropertyNames{
    "Caption",  "FieldName", "DataType",  "Required",     "Size",       "IsKey",        "Visible",
    "ReadOnly", "Kind",      "Alignment", "DisplayWidth", "FieldIndex", "DisplayFormat"};

// Searches the names in order and compares them without regard to case through SameText. For
// example, "fieldname" gives ItemProperty::FieldName. An unknown name gives nullopt, which
// readProperty reports as "Property <name> does not exist".
std::optional<ItemProperty> propertyNamed(std::string_view name) {
    for (size_t i = 0; i < kPropertyNames.size(); ++i) {
        if (SameText(kPropertyNames[i], name)) return static_cast<ItemProperty>(i);
    }
    return std::nullopt;
}

}  // namespace

// Writes into the table's members (DataSetID, fieldDefs_, records_, recNo_) while it reads. A
// failure partway therefore leaves partial content behind, which LoadFromBytes keeps closed. The
// reader is held by value, so its position is this loader's own.
class ClusterListLoader {
  public:
    ClusterListLoader(TClusterList& table, std::string_view bytes) : table_(table), reader_(bytes) {}

    // Value numbers count from 1, and loading stops at the first value that fails. Reaching the
    // end at any point is success. Empty input reads nothing and returns true, and so does a file
    // that stops after its header values.
    bool Load() {
        for (int valueNumber = 1; !reader_.AtEnd(); ++valueNumber) {
            if (!readValue(valueNumber)) return false;
        }
        return true;
    }

    const std::string& Error() const { return error_; }

  private:
    // Stores the message and returns false, so callers can write "return fail(...)" or "x ||
    // fail(...)".
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }
    bool readerFailed() { return fail(reader_.Error()); }

    // Values 1 to 5 are the header, and each value from 6 on is one record. reserveRecords runs
    // once, when the reader stands at the first record, so its count covers only records.
    bool readValue(int valueNumber) {
        if (valueNumber == 6) reserveRecords();
        switch (valueNumber) {
            case 1: {
                std::string magic;
                if (!reader_.ReadString(magic)) return readerFailed();
                // Succeeds only when the magic matches exactly. Any other string records "Invalid
                // File Format" and stops the load.
                return magic == "RQCL" || fail("Invalid File Format");
            }
            case 2: {
                double version = 0;
                if (!reader_.ReadFloat(version)) return readerFailed();
                // The version must compare as 1.0 under SameFloat, which is the value the writer
                // stores in kVersionOne.
                return SameFloat(version, 1.0) ||
                       fail("This file was created with a different version of the clusterlist.");
            }
            case 3: {
                int32_t ignored = 0;
                // The reader accepts an 8-, 16- or 32-bit integer here. The value is read only to
                // move past it.
                return reader_.ReadInteger(ignored) || readerFailed();
            }
            case 4:
                return reader_.ReadString(table_.DataSetID) || readerFailed();
            case 5: {
                uint8_t collectionType = 0;  // written as 14, any value is taken
                return (reader_.ReadByte(collectionType) || readerFailed()) && readCollection();
            }
            default: {
                std::string record;
                if (!reader_.ReadString(record)) return readerFailed();
                // Every value after the header is a record string, whatever its number.
                addRecord(std::move(record));
                return true;
            }
        }
    }

    // Ends at the byte 0; true when the next byte was it.
    bool atListEnd(bool& end) {
        // Consumes the next byte only when it is the terminator, so any other byte stays for the
        // caller. This returns false only when no byte is left, with the reader's error copied.
        uint8_t next = 0;
        if (!reader_.PeekByte(next)) return readerFailed();
        end = next == vaNull;
        // The result is not checked, because the peek above has just shown that a byte is there.
        if (end) reader_.ReadByte(next);
        return true;
    }

    // Each item is an optional item number, a list marker, then name/value pairs up to a
    // terminator. A terminator where an item would start ends the collection. Running out of bytes
    // at any point fails the load.
    bool readCollection() {
        for (;;) {
            bool end = false;
            if (!atListEnd(end)) return false;
            if (end) return true;
            uint8_t next = 0;
            // This peek cannot fail, because atListEnd has just peeked the same position.
            reader_.PeekByte(next);
            if (next == vaInt8 || next == vaInt16 || next == vaInt32) {
                int32_t itemNumber = 0;  // read and ignored
                if (!reader_.ReadInteger(itemNumber)) return readerFailed();
            }
            if (!reader_.ReadByte(next)) return readerFailed();
            if (next != vaList) return fail(kInvalidPropertyValue);
            // A loaded item keeps the column its file gives it: 0 unless FieldIndex is stored.
            TClusterItem& item = table_.fieldDefs_.Add();
            // Set before the properties are read, so a stored FieldIndex property read later
            // replaces this 0.
            item.FieldIndex = 0;
            for (;;) {
                if (!atListEnd(end)) return false;
                if (end) break;
                if (!readProperty(item)) return false;
            }
        }
    }

    // Reads the property name, then its value. A failed value is reported with the inner message
    // attached, as in "Error reading TClusterItem.Size: <reader error>".
    bool readProperty(TClusterItem& item) {
        std::string name;
        if (!reader_.ReadName(name)) return readerFailed();
        const std::optional<ItemProperty> property = propertyNamed(name);
        if (!property) return fail("Property " + name + " does not exist");
        if (readPropertyValue(item, *property)) return true;
        // error_ holds the inner message at this point, because each value helper records its
        // failure through fail or readerFailed before returning false.
        return fail("Error reading TClusterItem." + name + ": " + error_);
    }

    // Each case reads the form its property is stored in: strings, integers, booleans or
    // identifiers. DisplayWidth and DataType go through the item's setters instead of direct
    // assignment.
    bool readPropertyValue(TClusterItem& item, ItemProperty property) {
        switch (property) {
            case ItemProperty::Caption:
                return readString(item.Caption);
            case ItemProperty::FieldName:
                return readString(item.FieldName);
            case ItemProperty::DisplayFormat:
                return readString(item.DisplayFormat);
            case ItemProperty::Size:
                return readInteger(item.Size);
            case ItemProperty::FieldIndex:
                return readInteger(item.FieldIndex);
            case ItemProperty::DisplayWidth: {
                int width = 0;
                if (!readInteger(width)) return false;
                item.SetDisplayWidth(width);
                return true;
            }
            case ItemProperty::Required:
                return readBoolean(item.Required);
            case ItemProperty::IsKey:
                return readBoolean(item.IsKey);
            case ItemProperty::Visible:
                return readBoolean(item.Visible);
            case ItemProperty::ReadOnly:
                return readBoolean(item.ReadOnly);
            case ItemProperty::DataType: {
                std::optional<TFieldType> type;
                if (!readEnum(type, FieldTypeFromName)) return false;
                // readEnum returns true only when the optional holds a value, so *type is a valid
                // TFieldType.
                item.SetDataType(*type);
                return true;
            }
            case ItemProperty::Alignment: {
                std::optional<TAlignment> alignment;
                if (!readEnum(alignment, AlignmentFromName)) return false;
                item.Alignment = *alignment;
                return true;
            }
            case ItemProperty::Kind: {
                std::optional<TClusterItemKind> kind;
                if (!readEnum(kind, ItemKindFromName)) return false;
                item.Kind = *kind;
                return true;
            }
        }
        // Reached only for a value outside the enumerators listed above, since the switch covers
        // every one of them.
        return fail(kInvalidPropertyValue);
    }

    bool readString(std::string& value) { return reader_.ReadString(value) || readerFailed(); }
    // The reader yields an int32_t, which is then assigned to the int member.
    bool readInteger(int& value) {
        int32_t read = 0;
        if (!reader_.ReadInteger(read)) return readerFailed();
        value = read;
        return true;
    }
    bool readBoolean(bool& value) { return reader_.ReadBoolean(value) || readerFailed(); }

    // A name outside the type refuses the file: a field must never hold a value its type does not have.
    template <typename Enum>
    bool readEnum(std::optional<Enum>& value, std::optional<Enum> (*fromName)(std::string_view)) {
        // ReadIdent requires the identifier marker. A string or integer in this place fails with
        // the reader's error.
        std::string name;
        if (!reader_.ReadIdent(name)) return readerFailed();
        value = fromName(name);
        return value.has_value() || fail(kInvalidPropertyValue);
    }

    // A month of one-a-minute records is tens of thousands of lines: counting them
    // first spares the record list its regrowth.
    void reserveRecords() {
        // The copy moves on its own, so reader_ stays at the first record. Counting stops at the
        // end or at the first value SkipString rejects. The real read then reports that value's
        // error. For example, three valid records give count 3.
        ClusterValueReader probe = reader_;
        size_t count = 0;
        while (!probe.AtEnd() && probe.SkipString())
            ++count;
        // The count is added to the current size. After resetForLoad that size is 0.
        table_.records_.reserve(table_.records_.size() + count);
    }

    void addRecord(std::string record) {
        auto& records = table_.records_;
        // recNo_ is set to the new record before the event, so the handler sees it as the current
        // record.
        records.push_back(std::move(record));
        const size_t index = records.size() - 1;
        table_.recNo_ = static_cast<int>(index);
        if (!table_.OnLoadFilterEvent) return;
        bool remove = false;
        table_.OnLoadFilterEvent(table_, remove);
        // Erases the record only if the handler asked for it and the index still lies within the
        // list after the handler ran.
        if (remove && index < records.size())
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
    }

    TClusterList& table_;
    ClusterValueReader reader_;
    std::string error_;
};

void TClusterList::resetForLoad() {
    // Closing and emptying before any read means a failed load never mixes old fields or records
    // with new ones.
    Close();
    records_.clear();
    fieldDefs_.Clear();
    DataSetID.clear();
}

// sourceName appears only as the prefix of an error message. On success, the table is opened and
// Open's result is returned.
bool TClusterList::LoadFromBytes(std::string_view bytes, std::string_view sourceName) {
    resetForLoad();
    ClusterListLoader loader(*this, bytes);
    if (!loader.Load()) {
        // The table stays closed: what was read so far is not shown as a whole table.
        recNo_ = 0;
        // The message reads "<sourceName>: <loader error>", for example "<sourceName>: Invalid
        // File Format".
        lastError_ = {kErrLoad, std::string(sourceName) + ": " + loader.Error()};
        return false;
    }
    return Open();
}

bool TClusterList::LoadFromFile(const std::string& fileName) {
    std::string error;
    // Reading is capped at kMaxTableFileBytes. A read failure still resets the table, so it ends
    // up empty, as it does after a bad file.
    const std::optional<std::string> bytes = ReadFileBytes(fileName, error, kMaxTableFileBytes);
    if (!bytes) {
        resetForLoad();
        lastError_ = {kErrLoad, error};
        return false;
    }
    return LoadFromBytes(*bytes, fileName);
}

}  // namespace tw
