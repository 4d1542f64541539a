#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "breaklog/cluster_item.h"
#include "breaklog/cluster_types.h"

// A small in-memory table: field definitions and records held as text lines whose
// values are each followed by "|". It has a current record, forward navigation,
// append / edit / post / cancel with field checks, typed field access and a loader
// for its table file format (see cluster_list_reader.h).
namespace tw {

// Error numbers a table reports through OnError and LastError.
enum ClusterListErrNum : int {
    kErrLoad = 0,  // the table file could not be read (no OnError)
    kErrNotOpen = 1,
    kErrFieldNotFound = 2,
    kErrRequired = 3,
    kErrNotUnique = 4,
    kErrKeyChange = 5,
    kErrReadOnly = 6,
};

struct ClusterListError {
    int ErrNum = 0;
    std::string Message;
};

// The value of 1-based Column in a record text: the text after the (Column-1)-th
// "|" up to the next "|" or the end; empty when the record has fewer columns.
std::string_view RecordColumn(std::string_view record, int column);
// The first Columns.size() column values of a record in one pass (what
// RecordColumn gives for columns 1, 2, ...), for readers of many fields.
void SplitRecord(std::string_view record, std::span<std::string_view> columns);

class TClusterList {
  public:
    using TNotifyEvent = std::function<void(TClusterList& sender)>;
    using TErrorEvent = std::function<void(TClusterList& sender, int errNum, const std::string& message)>;
    using TLoadFilterEvent = std::function<void(TClusterList& sender, bool& remove)>;

    TClusterList();
    virtual ~TClusterList();
    TClusterList(const TClusterList&) = delete;
    TClusterList& operator=(const TClusterList&) = delete;

    TClusterItems& FieldDefs() { return fieldDefs_; }
    const TClusterItems& FieldDefs() const { return fieldDefs_; }
    int FieldCount() const { return fieldDefs_.Count(); }
    TClusterState State() const { return state_; }
    bool Eof() const { return eof_; }
    int RecNo() const { return recNo_; }
    const std::string& SavedRecord() const { return savedRecord_; }
    const std::vector<std::string>& Records() const { return records_; }
    // -1 when the table is not active.
    int RecordCount() const { return active_ ? static_cast<int>(records_.size()) : -1; }
    std::string DataSetID;

    // Why the last failing operation failed (the message is also given to OnError).
    const ClusterListError& LastError() const { return lastError_; }

    TErrorEvent OnError;
    TLoadFilterEvent OnLoadFilterEvent;
    // Notification events. No operation deletes a record, so the delete events never fire.
    TNotifyEvent AfterEdit, AfterInsert, AfterClose, AfterDelete, BeforePost, AfterScroll, BeforeOpen,
        BeforeCancel, BeforeScroll, BeforeEdit, AfterOpen, BeforeClose, BeforeDelete, AfterPost, OnCalcFields,
        AfterCancel, BeforeInsert;

    bool Active() const { return active_; }
    virtual void SetActive(bool value);
    // Active, then First.
    virtual bool Open();
    virtual void Close();

    // Copies the field definitions, records, RecNo, DataSetID and State (not Active).
    virtual void Assign(const TClusterList& source);
    // Removes all records, and the field definitions unless KeepFields.
    void Clear(bool keepFields);

    // Navigation posts a pending edit or insert first; false when that post fails
    // or the table is not active.
    bool First();
    bool Next();

    bool Append();
    bool Edit();
    bool Post();
    void Cancel();

    // The first field named Name (case-blind); else Name as a collection position.
    TClusterItem* FindField(std::string_view name);
    // FindField, or error 2.
    TClusterItem* FieldByName(std::string_view name);

    // The key fields' values each followed by "|", or with AsSQL "Name = value and ...".
    std::string KeyFilter(bool asSQL) const;
    // Index of the first record whose key columns equal Values (case-blind), or -1.
    int LocateKey(std::string_view values);

    // Replaces fields and records by those of a table file; the table is open on the
    // first record afterwards. On failure it stays closed, LastError names the file.
    // A file over kMaxTableFileBytes (64 MB) is refused unread.
    bool LoadFromFile(const std::string& fileName);
    // The same from bytes already in memory; SourceName names them in messages.
    bool LoadFromBytes(std::string_view bytes, std::string_view sourceName);

    // The raw value of a 1-based column in the current record; empty without one.
    std::string_view CurrentValue(int column) const;
    // Writes a value for Item into the current record (the assignment steps).
    bool AssignValue(const TClusterItem& item, std::string_view value);

  protected:
    virtual void DoAfterCancel() { fire(AfterCancel); }
    virtual void DoAfterClose() { fire(AfterClose); }
    virtual void DoAfterDelete() { fire(AfterDelete); }
    virtual void DoAfterEdit() { fire(AfterEdit); }
    virtual void DoAfterInsert() { fire(AfterInsert); }
    virtual void DoAfterOpen() {
        fire(AfterOpen);
        DoAfterScroll();
    }
    virtual void DoAfterPost() { fire(AfterPost); }
    virtual void DoAfterScroll() { fire(AfterScroll); }
    virtual void DoBeforeCancel() { fire(BeforeCancel); }
    virtual void DoBeforeClose() { fire(BeforeClose); }
    virtual void DoBeforeDelete() { fire(BeforeDelete); }
    virtual void DoBeforeEdit() { fire(BeforeEdit); }
    virtual void DoBeforeInsert() { fire(BeforeInsert); }
    virtual void DoBeforeOpen() { fire(BeforeOpen); }
    virtual void DoBeforePost() { fire(BeforePost); }
    virtual void DoBeforeScroll() { fire(BeforeScroll); }
    virtual void DoOnCalcFields() { fire(OnCalcFields); }

    // Reports an error: OnError, then LastError; always false.
    bool Fail(int errNum, std::string message);

  private:
    friend class ClusterListLoader;

    void fire(const TNotifyEvent& event) {
        if (event) event(*this);
    }
    bool postPending();
    // Closed, without records, fields or data set identifier.
    void resetForLoad();
    bool hasCurrentRecord() const { return recNo_ >= 0 && recNo_ < static_cast<int>(records_.size()); }
    // The key columns of a record, each followed by "|".
    std::string recordKey(std::string_view record) const;
    std::string keyCaptions() const;

    TClusterItems fieldDefs_;
    TClusterState state_ = csInactive;
    bool eof_ = false;
    int recNo_ = 0;
    std::string savedRecord_;
    bool active_ = false;
    std::vector<std::string> records_;
    ClusterListError lastError_;
};

}  // namespace tw
