#pragma once

#include <string>

// The query a zoom list control fills its items from: any table source that runs
// a query text and hands back its records' fields as text.
namespace tw {

class ZoomQuery {
  public:
    virtual ~ZoomQuery() = default;

    virtual void SetQueryText(const std::string& text) = 0;
    // Runs the query; false when it cannot, and the control's items stay empty.
    virtual bool Open() = 0;
    // True past the last record.
    virtual bool Eof() const = 0;
    virtual int FieldCount() const = 0;
    // The field at Index (from 0) of the current record.
    virtual std::string FieldText(int index) const = 0;
    virtual void Next() = 0;
    virtual void Close() = 0;
};

}  // namespace tw
