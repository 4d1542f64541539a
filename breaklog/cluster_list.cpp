/*
 * An in-memory table whose records are strings in which each value ends with "|", with a current
 * record (recNo_), an end flag (eof_) and a state of inactive, browse, edit or insert. Values are
 * read with RecordColumn and written with setRecordColumn. Edit keeps the current record in
 * savedRecord_ so that Cancel can restore it, and Append adds an empty record at the end that
 * Cancel removes again. Post checks required and key fields and key uniqueness, and navigation
 * posts a pending change first. Failures go through Fail, which sets lastError_ and calls OnError,
 * and the Do* hooks fire the events around each step.
 */
#include "breaklog/cluster_list.h"

#include <charconv>

#include "lib/date_text.h"
#include "lib/float_format.h"
#include "lib/numbers.h"
#include "lib/strings.h"

namespace tw {
namespace {

constexpr const char* kNotOpen = "Dataset not Open";

// Replaces the value of 1-based Column in a record text. A record with too few
// separators is first padded so that the column starts at its end; the padded
// value gets a closing "|" when ClosingBar.
void setRecordColumn(std::string& record, int column, std::string_view value, bool closingBar) {
    // Example: in "a|b|", column 2 with value "x" finds one bar, so start is 2 and the record
    // becomes "a|x|".
    size_t start = 0;
    int bars = 0;
    for (; bars < column - 1; ++bars) {
        const size_t bar = record.find('|', start);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    if (bars < column - 1) {
        // Example: "a|b|" has only two bars before column 4, so one more bar is added, then "x"
        // and a closing bar: "a|b||x|".
        record.append(static_cast<size_t>(column - 1 - bars), '|');
        record.append(value);
        if (closingBar) record.push_back('|');
        return;
    }
    const size_t end = record.find('|', start);
    if (end != std::string::npos) {
        record.replace(start, end - start, value);
        return;
    }
    // The last column with no closing bar runs to the end of the text.
    record.replace(start, std::string::npos, value);
    if (closingBar) record.push_back('|');
}

std::optional<int64_t> wholeNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // StrToInt64OrZero also gives 0 for text that is no number, so a 0 result is accepted only
    // after the check below.
    if (text == "0" || StrToInt64OrZero(text) != 0) return StrToInt64OrZero(text);
    // Zero written another way ("00", "+0", "-0") is still a number.
    if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
    // "-00" is accepted as zero; a lone sign, or any digit other than 0, gives no number.
    if (text.empty() || text.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
    return 0;
}

std::string sqlForm(const TClusterItem& item) {
    const std::string_view raw = item.Value();
    // An empty value is NULL whatever the field's type.
    if (raw.empty()) return "NULL";
    const TClusterItem* definition = item.ValueDefinition();
    // The type comes from the definition at FieldIndex, and from the item itself only when there
    // is none.
    switch (definition ? definition->DataType() : item.DataType()) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
        case ftLargeint:
            return IntToText(StrToInt64OrZero(raw));
        case ftBoolean:
            return IsTrueText(raw) ? "1" : "0";
        case ftFloat:
        case ftCurrency:
        case ftBCD:
            return FormatFloat("#0.##", StrToFloatOrZero(raw));
        case ftDate:
        case ftTime:
        case ftDateTime: {
            // Day 2 is 1 January 1900: earlier values are no date an SQL server takes.
            const auto value = TryStrToDateTime(raw);
            if (!value || *value < 2.0) return "NULL";
            return QuotedSQL(FormatDateTime("mm/dd/yyyy hh:mm am/pm", *value));
        }
        default:
            return QuotedSQL(raw);
    }
}

}  // namespace

// Record values are short: a plain loop beats a library search call per value.
std::string_view RecordColumn(std::string_view record, int column) {
    // The loop advances p past each bar it counts, so it stops at the first character of the
    // wanted column. Example: "a|b|", column 2, stops at 'b' and returns "b"; running out of text
    // first gives empty.
    if (column < 1) return {};
    const char* p = record.data();
    const char* const end = p + record.size();
    for (int bars = 1; bars < column; ++p) {
        if (p == end) return {};
        if (*p == '|') ++bars;
    }
    const char* start = p;
    while (p != end && *p != '|')
        ++p;
    return {start, static_cast<size_t>(p - start)};
}

void SplitRecord(std::string_view record, std::span<std::string_view> columns) {
    const char* p = record.data();
    const char* const end = p + record.size();
    for (std::string_view& column : columns) {
        const char* start = p;
        while (p != end && *p != '|')
            ++p;
        column = {start, static_cast<size_t>(p - start)};
        // Stepping over the bar starts the next column; once the text ends, every remaining column
        // comes out empty.
        if (p != end) ++p;
    }
}

TClusterList::TClusterList() : fieldDefs_(this) {}

TClusterList::~TClusterList() {
    // An unposted Append or Edit is undone, not kept.
    Cancel();
}

void TClusterList::SetActive(bool value) {
    if (value == active_) return;
    if (value) {
        DoBeforeOpen();
        recNo_ = 0;
        // A table with one record is not at its end until Next moves past it.
        eof_ = records_.empty();
        state_ = csBrowse;
        active_ = true;
        DoAfterOpen();
    } else {
        DoBeforeClose();
        recNo_ = 0;
        state_ = csInactive;
        active_ = false;
        DoAfterClose();
    }
}

bool TClusterList::Open() {
    SetActive(true);
    // When the table is already active, SetActive does nothing and First posts any pending change,
    // so the result can be false.
    return First();
}

void TClusterList::Close() {
    SetActive(false);
}

// active_ and eof_ are not copied.
void TClusterList::Assign(const TClusterList& source) {
    if (&source == this) return;
    records_.clear();
    fieldDefs_.Clear();
    fieldDefs_.Assign(source.fieldDefs_);
    records_ = source.records_;
    recNo_ = source.recNo_;
    DataSetID = source.DataSetID;
    state_ = source.state_;
}

void TClusterList::Clear(bool keepFields) {
    records_.clear();
    if (!keepFields) fieldDefs_.Clear();
    // The record being edited is gone: there is nothing left to post.
    if (state_ == csEdit || state_ == csInsert) {
        state_ = active_ ? csBrowse : csInactive;
        savedRecord_.clear();
    }
    // An active table is moved to record 0, with eof set because no records remain.
    if (active_) First();
}

bool TClusterList::postPending() {
    return state_ == csEdit || state_ == csInsert ? Post() : true;
}

bool TClusterList::First() {
    if (!postPending()) return false;
    DoBeforeScroll();
    if (!active_) return Fail(kErrNotOpen, kNotOpen);
    recNo_ = 0;
    eof_ = records_.empty();
    state_ = csBrowse;
    DoAfterScroll();
    return true;
}

bool TClusterList::Next() {
    if (!postPending()) return false;
    if (!active_) return Fail(kErrNotOpen, kNotOpen);
    DoBeforeScroll();
    const int count = static_cast<int>(records_.size());
    if (count == 0) {
        eof_ = true;
    } else if (recNo_ >= count - 1) {
        recNo_ = count - 1;
        eof_ = true;
    } else {
        ++recNo_;
    }
    DoAfterScroll();
    return true;
}

bool TClusterList::Append() {
    DoBeforeInsert();
    DoBeforeScroll();
    // A new record holds one bar per field, so every value is empty: three fields give "|||". It
    // becomes the current record in insert state.
    records_.emplace_back(static_cast<size_t>(FieldCount()), '|');
    recNo_ = static_cast<int>(records_.size()) - 1;
    eof_ = false;
    state_ = csInsert;
    DoAfterInsert();
    DoAfterScroll();
    return true;
}

bool TClusterList::Edit() {
    // A change already pending is left as it is.
    if (state_ != csBrowse && state_ != csInactive) return true;
    // Editing an empty table appends a record instead.
    if (records_.empty()) return Append();
    if (hasCurrentRecord()) {
        DoBeforeEdit();
        savedRecord_ = records_[static_cast<size_t>(recNo_)];
        state_ = csEdit;
        DoAfterEdit();
    }
    return true;
}

std::string TClusterList::recordKey(std::string_view record) const {
    std::string key;
    for (int i = 0; i < FieldCount(); ++i) {
        const TClusterItem& item = fieldDefs_[i];
        if (!item.IsKey) continue;
        // A key field without a definition adds only its bar, so the key keeps one bar per key
        // field.
        if (item.ValueDefinition()) key += RecordColumn(record, item.FieldIndex + 1);
        key += '|';
    }
    return key;
}

std::string TClusterList::keyCaptions() const {
    std::string captions;
    for (int i = 0; i < FieldCount(); ++i) {
        if (!fieldDefs_[i].IsKey) continue;
        if (!captions.empty()) captions += ", ";
        captions += fieldDefs_[i].CaptionOrName();
    }
    return captions;
}

bool TClusterList::Post() {
    if (state_ != csEdit && state_ != csInsert) return true;
    DoBeforePost();
    bool hasKeys = false;
    for (int i = 0; i < FieldCount(); ++i) {
        const TClusterItem& item = fieldDefs_[i];
        hasKeys = hasKeys || item.IsKey;
        // The formatted value is checked, and key fields are required even when Required is false.
        if ((item.IsKey || item.Required) && item.AsString().empty()) {
            return Fail(kErrRequired, item.CaptionOrName() + " is required.");
        }
    }
    if (state_ == csInsert && hasKeys && hasCurrentRecord()) {
        // Stored key columns are compared with the new record's stored key columns,
        // so a display format on a key field cannot hide a duplicate.
        const std::string key = recordKey(records_[static_cast<size_t>(recNo_)]);
        // Every record but the last is compared; the last is the one Append added, which recNo_
        // points at.
        for (size_t r = 0; r + 1 < records_.size(); ++r) {
            if (SameText(recordKey(records_[r]), key)) {
                return Fail(kErrNotUnique,
                            "The fields " + keyCaptions() + " are already being used and must be unique.");
            }
        }
    }
    state_ = active_ ? csBrowse : csInactive;
    savedRecord_.clear();
    DoAfterPost();
    return true;
}

void TClusterList::Cancel() {
    if (state_ != csEdit && state_ != csInsert) return;
    const bool inserting = state_ == csInsert;
    DoBeforeCancel();
    if (inserting) {
        DoBeforeScroll();
        // Only the last record is removed, because Append always adds at the end.
        if (!records_.empty()) records_.pop_back();
        // The current record moves to the new last record, or to 0 when none is left.
        recNo_ = records_.empty() ? 0 : static_cast<int>(records_.size()) - 1;
        eof_ = records_.empty();
    } else if (hasCurrentRecord()) {
        // An edit is undone by putting back the text saved by Edit.
        records_[static_cast<size_t>(recNo_)] = savedRecord_;
    }
    state_ = active_ ? csBrowse : csInactive;
    savedRecord_.clear();
    DoAfterCancel();
    if (inserting) DoAfterScroll();
}

TClusterItem* TClusterList::FindField(std::string_view name) {
    for (int i = 0; i < FieldCount(); ++i) {
        if (SameText(fieldDefs_[i].FieldName, name)) return &fieldDefs_[i];
    }
    // Names are tried first, so a field named "2" wins over position 2; otherwise "2" means the
    // third field.
    const std::optional<int64_t> position = wholeNumber(name);
    if (position && *position >= 0 && *position < FieldCount())
        return &fieldDefs_[static_cast<int>(*position)];
    return nullptr;
}

TClusterItem* TClusterList::FieldByName(std::string_view name) {
    if (TClusterItem* item = FindField(name)) return item;
    Fail(kErrFieldNotFound, "Field " + std::string(name) + " not found");
    return nullptr;
}

std::string TClusterList::KeyFilter(bool asSQL) const {
    std::string filter;
    for (int i = 0; i < FieldCount(); ++i) {
        const TClusterItem& item = fieldDefs_[i];
        if (!item.IsKey) continue;
        if (asSQL) {
            filter += item.FieldName + " = " + sqlForm(item) + " and ";
        } else {
            filter += item.AsString() + "|";
        }
    }
    // Cuts the trailing " and ", which is 5 characters.
    if (asSQL && !filter.empty()) filter.resize(filter.size() - 5);
    return filter;
}

int TClusterList::LocateKey(std::string_view values) {
    // The key of an empty record is empty only when there are no key fields, since each key field
    // adds a bar; without key fields nothing can match.
    if (values.empty() || recordKey({}).empty()) return -1;
    std::string wanted(values);
    // A closing bar is added so that "7" matches the stored key "7|".
    if (wanted.back() != '|') wanted += '|';
    for (size_t r = 0; r < records_.size(); ++r) {
        if (!SameText(recordKey(records_[r]), wanted)) continue;
        // The current record moves only in browse state, so a record being edited or inserted
        // stays current.
        if (state_ == csBrowse) recNo_ = static_cast<int>(r);
        return static_cast<int>(r);
    }
    return -1;
}

std::string_view TClusterList::CurrentValue(int column) const {
    return hasCurrentRecord() ? RecordColumn(records_[static_cast<size_t>(recNo_)], column)
                              : std::string_view{};
}

bool TClusterList::AssignValue(const TClusterItem& item, std::string_view value) {
    if (!active_) return Fail(kErrNotOpen, kNotOpen);
    // A browse table is put into edit state first, or into insert state when it has no records.
    if ((state_ == csBrowse || state_ == csInactive) && !Edit()) return false;
    // The definition at FieldIndex decides trimming, size, key and read-only rules.
    const TClusterItem& definition = item.ValueDefinition() ? *item.ValueDefinition() : item;
    std::string text(value);
    if (IsTextType(definition.DataType())) {
        text = Trim(text);
        // Carriage returns become spaces and line feeds are dropped: "a\r\nb" becomes "a b". This
        // happens only when the text has a '\r'.
        if (text.find('\r') != std::string::npos) text = StripChars("\n", ReplaceChar(text, '\r', ' '));
        if (definition.Size > 0 && static_cast<int>(text.size()) > definition.Size) {
            // Cut to Size and trimmed again: Size 5 turns "abc  de" into "abc  ", then "abc".
            text = Trim(LeftText(text, definition.Size));
        }
    }
    if (definition.IsKey && state_ != csInsert) {
        // Outside insert state a key may be given only its current formatted value, which succeeds
        // without writing.
        if (text == item.AsString()) return true;
        return Fail(kErrKeyChange, "Cannot modify primary key");
    }
    if (definition.ReadOnly) return Fail(kErrReadOnly, definition.CaptionOrName() + " is read only.");
    if (item.FieldIndex < 0) return Fail(kErrFieldNotFound, "Field " + item.FieldName + " not found");
    // Without a current record the value is dropped and the call still succeeds.
    if (!hasCurrentRecord()) return true;
    setRecordColumn(records_[static_cast<size_t>(recNo_)], item.FieldIndex + 1, text,
                    item.FieldIndex < FieldCount());
    if (item.Kind == ckCalculated) DoOnCalcFields();
    return true;
}

bool TClusterList::Fail(int errNum, std::string message) {
    lastError_ = {errNum, std::move(message)};
    if (OnError) {
        // A copy is handed to OnError and stored back afterwards, so a Fail called from inside the
        // handler cannot replace this error.
        const ClusterListError error = lastError_;
        OnError(*this, error.ErrNum, error.Message);
        lastError_ = error;
    }
    return false;
}

}  // namespace tw
