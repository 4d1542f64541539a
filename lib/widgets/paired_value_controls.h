#pragma once

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <functional>
#include <string>
#include <type_traits>

#include "lib/date_time.h"
#include "lib/strings.h"
#include "lib/widgets/radio_group.h"
#include "lib/widgets/zoom_controls.h"

// Input controls that know a field name and can give their current value as the
// text name=value. The settings-bound controls of the console build on these.
namespace tw {

class IVettPairedValue {
  public:
    // The stored field name, or the control's objectName when none is stored.
    virtual std::string GetFieldName() const = 0;
    // Stores Name as it is; an empty name brings back the objectName rule.
    virtual void SetFieldName(const std::string& name) = 0;
    // FieldName, "=", and the control's value.
    virtual std::string GetPairedValue() const = 0;

  protected:
    ~IVettPairedValue() = default;
};

// The field-name rule every paired-value control shares.
class PairedValueName : public IVettPairedValue {
  public:
    std::string GetFieldName() const override {
        return IfEmpty(fieldName_, fromQString(control_.objectName()));
    }
    void SetFieldName(const std::string& name) override { fieldName_ = name; }

  protected:
    explicit PairedValueName(const QObject& control) : control_(control) {}

  private:
    const QObject& control_;
    std::string fieldName_;
};

// The value texts of the standard controls.
std::string PairedValueTextOf(const QLineEdit& edit);             // the text
std::string PairedValueTextOf(const QPlainTextEdit& memo);        // every line followed by CR LF
std::string PairedValueTextOf(const QCheckBox& checkBox);         // "-1" checked, "0" otherwise
std::string PairedValueTextOf(const RadioGroup& group);           // ItemIndex, -1 for none
std::string PairedValueTextOf(const QSpinBox& spinEdit);          // the value
std::string PairedValueTextOf(const QComboBox& comboBox);         // the current text
std::string PairedValueTextOf(const CheckListBox& checkListBox);  // the current item, empty for none

// Controls whose value is a number; the others may quote theirs.
template <class Base>
inline constexpr bool kNumericPairedValue =
    std::is_base_of_v<QCheckBox, Base> || std::is_base_of_v<RadioGroup, Base> ||
    std::is_base_of_v<QSpinBox, Base>;

template <class Base>
class TVettPairedValueControl : public Base, public PairedValueName {
  public:
    // Takes the arguments of the control it extends (a caption, a parent, ...).
    template <class... Arguments>
    requires std::is_constructible_v<Base, Arguments&&...>
    explicit TVettPairedValueControl(Arguments&&... arguments)
        : Base(std::forward<Arguments>(arguments)...), PairedValueName(static_cast<const QObject&>(*this)) {}

    std::string GetPairedValue() const override { return GetFieldName() + "=" + valuePart(); }

    // With QuotedValue the value is written as an SQL literal ("null" when empty).
    bool GetQuotedValue() const requires(!kNumericPairedValue<Base>) { return quotedValue_; }
    void SetQuotedValue(bool quoted) requires(!kNumericPairedValue<Base>) { quotedValue_ = quoted; }

  private:
    std::string valuePart() const {
        if constexpr (kNumericPairedValue<Base>) {
            return PairedValueTextOf(*this);
        } else {
            std::string value;
            if constexpr (std::is_base_of_v<IVettMultiColumn, Base>) {
                value = this->GetValue();
            } else {
                value = PairedValueTextOf(*this);
            }
            return quotedValue_ ? QuotedSQL(value) : value;
        }
    }

    bool quotedValue_ = false;
};

class TVettPVEdit : public TVettPairedValueControl<QLineEdit> {
    Q_OBJECT

  public:
    using TVettPairedValueControl::TVettPairedValueControl;
};

class TVettPVMemo : public TVettPairedValueControl<QPlainTextEdit> {
    Q_OBJECT

  public:
    using TVettPairedValueControl::TVettPairedValueControl;
};

class TVettPVCheckBox : public TVettPairedValueControl<QCheckBox> {
    Q_OBJECT

  public:
    using TVettPairedValueControl::TVettPairedValueControl;
};

class TVettPVRadioGroup : public TVettPairedValueControl<RadioGroup> {
    Q_OBJECT

  public:
    using TVettPairedValueControl::TVettPairedValueControl;
};

class TVettPVSpinEdit : public TVettPairedValueControl<QSpinBox> {
    Q_OBJECT

  public:
    using TVettPairedValueControl::TVettPairedValueControl;
};

class TVettPVComboBox : public TVettPairedValueControl<QComboBox> {
    Q_OBJECT

  public:
    using TVettPairedValueControl::TVettPairedValueControl;
};

class TVettPVMCComboBox : public TVettPairedValueControl<TVettMCComboBox> {
    Q_OBJECT

  public:
    using TVettPairedValueControl::TVettPairedValueControl;
};

class TVettPVZComboBox : public TVettPairedValueControl<TVettZComboBox> {
    Q_OBJECT

  public:
    using TVettPairedValueControl::TVettPairedValueControl;
};

class TVettPVMCZComboBox : public TVettPairedValueControl<TVettMCZComboBox> {
    Q_OBJECT

  public:
    using TVettPairedValueControl::TVettPairedValueControl;
};

class TVettPVCheckListBox : public TVettPairedValueControl<CheckListBox> {
    Q_OBJECT

  public:
    using TVettPairedValueControl::TVettPairedValueControl;
};

class TVettPVMCCheckListBox : public TVettPairedValueControl<TVettMCCheckListBox> {
    Q_OBJECT

  public:
    using TVettPairedValueControl::TVettPairedValueControl;
};

class TVettPVZCheckListBox : public TVettPairedValueControl<TVettZCheckListBox> {
    Q_OBJECT

  public:
    using TVettPairedValueControl::TVettPairedValueControl;
};

class TVettPVMCZCheckListBox : public TVettPairedValueControl<TVettMCZCheckListBox> {
    Q_OBJECT

  public:
    using TVettPairedValueControl::TVettPairedValueControl;
};

enum TPreSetDate { psNone, psStartOfMonth, psToday, psEndOfMonth, psStartOfYear, psEndOfYear };
enum TPreSetTime { ptNone, ptNow, ptStartOfDay, ptMidday, ptEndOfDay };

// A date and time picker whose value is the date-time formatted by ValueFormat as
// an SQL literal, or with ValueAsExtended the day count as a plain number. Its
// presets set today's date and a time of day before it is first shown.
class TVettPVDateTimePicker : public QDateTimeEdit, public PairedValueName {
    Q_OBJECT

  public:
    static constexpr std::string_view kDefaultValueFormat = "yyyymmdd hh:mm:ss";

    explicit TVettPVDateTimePicker(QWidget* parent = nullptr);

    TDateTime DateTime() const;
    void SetDateTime(TDateTime value);

    bool ValueAsExtended() const { return valueAsExtended_; }
    void SetValueAsExtended(bool asExtended) { valueAsExtended_ = asExtended; }
    // A FormatDateTime pattern; kDefaultValueFormat while none is set.
    std::string GetValueFormat() const { return IfEmpty(valueFormat_, kDefaultValueFormat); }
    void SetValueFormat(const std::string& format) { valueFormat_ = format; }
    TPreSetDate PreSetDate() const { return preSetDate_; }
    void SetPreSetDate(TPreSetDate preset) { preSetDate_ = preset; }
    TPreSetTime PreSetTime() const { return preSetTime_; }
    void SetPreSetTime(TPreSetTime preset) { preSetTime_ = preset; }

    std::string GetPairedValue() const override;

    // Applies PreSetDate, then PreSetTime, to the current value. Runs by itself
    // once, when the picker is set up for showing, unless called before.
    void Loaded();
    // The clock the presets read; Now() unless replaced.
    void SetClock(std::function<TDateTime()> clock) { clock_ = std::move(clock); }

  protected:
    bool event(QEvent* event) override;

  private:
    bool valueAsExtended_ = false;
    std::string valueFormat_;
    TPreSetDate preSetDate_ = psNone;
    TPreSetTime preSetTime_ = ptNone;
    bool loaded_ = false;
    std::function<TDateTime()> clock_ = Now;
};

}  // namespace tw
