#pragma once

#include <QTableWidget>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/settingsdoc/xml_value.h"
#include "lib/widgets/paired_value_controls.h"
#include "lib/xml_text.h"

// The console's settings-bound controls: each knows the element of the settings
// document it shows (its FieldName, else its objectName). AsXML gives the
// control's value as a fragment for a save; assigning a whole document makes it
// pick out its own element and show that value. The value rules themselves live
// in console/settingsdoc/bound_values.h.
namespace tw {

class IXmlBoundControl {
  public:
    // The control's fragment of the settings document.
    virtual std::string GetAsXML() const = 0;
    // Shows the control's own element of XmlText, a whole settings document.
    virtual void SetAsXML(std::string_view xmlText) = 0;

  protected:
    ~IXmlBoundControl() = default;
};

// How each kind of control shows the value stored for it.
void ShowBoundValue(QLineEdit& edit, std::string_view value);  // a missing element empties it
void ShowBoundValue(QPlainTextEdit& memo, std::string_view value);
void ShowBoundValue(QCheckBox& checkBox, std::string_view value);  // other text keeps the state
void ShowBoundValue(RadioGroup& group, std::string_view value);
void ShowBoundValue(QSpinBox& spinEdit, std::string_view value);          // the spin edit's limits apply
void ShowBoundValue(TVettMCZComboBox& comboBox, std::string_view value);  // no matching item selects none
void ShowBoundValue(TVettPVDateTimePicker& picker, std::string_view value);

std::string BoundValueOf(const TVettPVDateTimePicker& picker);

// A paired-value control with AsXML: one element named FieldName holding its value.
template <class PairedBase>
class TOrvBoundControl : public PairedBase, public IXmlBoundControl {
  public:
    using PairedBase::PairedBase;

    std::string GetAsXML() const override { return XmlElementText(this->GetFieldName(), boundValue()); }
    void SetAsXML(std::string_view xmlText) override {
        ShowBoundValue(*this,
                       ExtractXMLValue(fromQString(this->objectName()), this->GetFieldName(), xmlText));
    }

  private:
    std::string boundValue() const {
        if constexpr (std::is_base_of_v<IVettMultiColumn, PairedBase>) {
            return this->GetValue();  // the value column, empty with no selection
        } else if constexpr (std::is_base_of_v<TVettPVDateTimePicker, PairedBase>) {
            return BoundValueOf(*this);
        } else {
            return PairedValueTextOf(*this);
        }
    }
};

// An edit: its text.
class TOrvEdit : public TOrvBoundControl<TVettPVEdit> {
    Q_OBJECT

  public:
    using TOrvBoundControl::TOrvBoundControl;
};

// A memo: every line followed by CR LF.
class TOrvMemo : public TOrvBoundControl<TVettPVMemo> {
    Q_OBJECT

  public:
    using TOrvBoundControl::TOrvBoundControl;
};

// A check box: "-1" checked, "0" not.
class TOrvCheckBox : public TOrvBoundControl<TVettPVCheckBox> {
    Q_OBJECT

  public:
    using TOrvBoundControl::TOrvBoundControl;
};

// A radio group: the chosen item's index, -1 for none.
class TOrvRadioGroup : public TOrvBoundControl<TVettPVRadioGroup> {
    Q_OBJECT

  public:
    using TOrvBoundControl::TOrvBoundControl;
};

// A spin edit: its value.
class TOrvSpinEdit : public TOrvBoundControl<TVettPVSpinEdit> {
    Q_OBJECT

  public:
    using TOrvBoundControl::TOrvBoundControl;
};

// A date-time picker: its value formatted by ValueFormat.
class TOrvDateTimePicker : public TOrvBoundControl<TVettPVDateTimePicker> {
    Q_OBJECT

  public:
    using TOrvBoundControl::TOrvBoundControl;
};

// A drop-down: the selected item's value column (its text when not multi-column).
class TOrvComboBox : public TOrvBoundControl<TVettPVMCZComboBox> {
    Q_OBJECT

  public:
    using TOrvBoundControl::TOrvBoundControl;
};

// A check list: one member per item, named by the item's value with blanks as
// underscores, holding its check mark, inside an element named FieldName.
class TOrvCheckListBox : public TVettPVMCZCheckListBox, public IXmlBoundControl {
    Q_OBJECT

  public:
    using TVettPVMCZCheckListBox::TVettPVMCZCheckListBox;

    // With IgnoreXML the list gives no fragment.
    bool IgnoreXML() const { return ignoreXml_; }
    void SetIgnoreXML(bool ignore) { ignoreXml_ = ignore; }

    std::string GetAsXML() const override;
    // Each item with a key is checked by its member; a missing member unchecks it.
    void SetAsXML(std::string_view xmlText) override;

  private:
    std::string itemKey(int index) const;

    bool ignoreXml_ = false;
};

// A grid whose cells are written as rows of tagged elements and as a cell list.
// Assigning a document to it changes nothing.
class TOrvStringGrid : public QTableWidget, public IXmlBoundControl {
    Q_OBJECT

  public:
    using QTableWidget::QTableWidget;

    // The element name; unlike the other controls, no objectName stands in for it.
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(std::string name) { fieldName_ = std::move(name); }
    const std::string& RowTag() const { return rowTag_; }
    void SetRowTag(std::string tag) { rowTag_ = std::move(tag); }
    // One tag per column, or the rows are not written as tagged elements.
    std::vector<std::string>& ColumnTags() { return columnTags_; }
    const std::vector<std::string>& ColumnTags() const { return columnTags_; }

    std::string GetAsXML() const override;
    void SetAsXML(std::string_view) override {}

  private:
    std::string fieldName_;
    std::string rowTag_;
    std::vector<std::string> columnTags_;
};

}  // namespace tw
