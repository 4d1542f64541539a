#pragma once

#include <string>
#include <type_traits>

#include "lib/widgets/multi_column_controls.h"
#include "lib/zoom_query.h"

// List controls that can fill their items from a query (ZoomQuery). A plain list
// takes the first field of each record; a multi-column list takes every field,
// each followed by "|", so the fields become its columns.
namespace tw {

class IVettZoom {
  public:
    virtual ZoomQuery* GetQueryModule() const = 0;
    virtual void SetQueryModule(ZoomQuery* query) = 0;
    virtual std::string GetZoomfile() const = 0;
    virtual void SetZoomfile(const std::string& queryText) = 0;
    // Replaces the items by the records of Zoomfile run on QueryModule. False, and
    // the items unchanged, without a query or query text; false with the items
    // cleared when the query cannot open.
    virtual bool LoadZoom() = 0;

  protected:
    ~IVettZoom() = default;
};

template <class Base>
class TVettZoomControl : public Base, public IVettZoom {
  public:
    explicit TVettZoomControl(QWidget* parent = nullptr) : Base(parent) {}

    // The query is not owned; it must outlive the control or be unset first.
    ZoomQuery* GetQueryModule() const override { return queryModule_; }
    void SetQueryModule(ZoomQuery* query) override { queryModule_ = query; }
    std::string GetZoomfile() const override { return zoomfile_; }
    void SetZoomfile(const std::string& queryText) override { zoomfile_ = queryText; }

    bool LoadZoom() override {
        if (queryModule_ == nullptr || zoomfile_.empty()) return false;
        this->clear();
        queryModule_->SetQueryText(zoomfile_);
        if (!queryModule_->Open()) return false;
        for (; !queryModule_->Eof(); queryModule_->Next())
            this->addItem(toQString(recordText()));
        queryModule_->Close();
        return true;
    }

  private:
    std::string recordText() const {
        if constexpr (!std::is_base_of_v<IVettMultiColumn, Base>) {
            return queryModule_->FieldCount() > 0 ? queryModule_->FieldText(0) : std::string();
        } else {
            std::string text;
            for (int field = 0; field < queryModule_->FieldCount(); ++field) {
                text += queryModule_->FieldText(field);
                text += kColumnSeparator;
            }
            return text;
        }
    }

    ZoomQuery* queryModule_ = nullptr;
    std::string zoomfile_;
};

class TVettZComboBox : public TVettZoomControl<QComboBox> {
    Q_OBJECT

  public:
    explicit TVettZComboBox(QWidget* parent = nullptr);
};

class TVettZCheckListBox : public TVettZoomControl<CheckListBox> {
    Q_OBJECT

  public:
    explicit TVettZCheckListBox(QWidget* parent = nullptr);
};

class TVettMCZComboBox : public TVettZoomControl<TVettMCComboBox> {
    Q_OBJECT

  public:
    explicit TVettMCZComboBox(QWidget* parent = nullptr);
};

class TVettMCZCheckListBox : public TVettZoomControl<TVettMCCheckListBox> {
    Q_OBJECT

  public:
    explicit TVettMCZCheckListBox(QWidget* parent = nullptr);
};

}  // namespace tw
