#pragma once

#include <QFrame>
#include <array>
#include <cstdint>
#include <string>

#include "console/settingsdoc/break_set_model.h"
#include "console/settingsdoc/widgets/bound_controls.h"

class QLabel;
class QTimer;

// The break-set panel: three numeric fields (cycle length, rest duration, warning
// period) with their units and, to their right, a timeline: a bar for the whole
// cycle, the warning block at its end and the rest block sweeping across it. The
// values are kept consistent by BreakSetModel; every change ends in SettingChange.
namespace tw {

class BreakSetSpinBox;

class TQRBreakSet : public QFrame {
    Q_OBJECT

  public:
    explicit TQRBreakSet(QWidget* parent = nullptr);
    ~TQRBreakSet() override;

    QString Title() const;
    void SetTitle(const QString& title);  // "MP / EB settings:" until set

    // The values in their units; setting one runs the rules like typing it would,
    // but within the field's limits.
    int Data_Cycle() const { return model_.Value(BreakField::Cycle); }
    int Data_Rest() const { return model_.Value(BreakField::Rest); }
    int Data_Warning() const { return model_.Value(BreakField::Warning); }
    void SetData(BreakField field, int value) { model_.SetValue(field, value); }
    void SetData_Cycle(int value) { SetData(BreakField::Cycle, value); }
    void SetData_Rest(int value) { SetData(BreakField::Rest, value); }
    void SetData_Warning(int value) { SetData(BreakField::Warning, value); }

    // A field's limits (the rest maximum also follows the warning); a new limit
    // leaves the value as it is. A field takes only what its limits and the other
    // two fields leave room for (BreakSetModel::AcceptedRange).
    void SetLimits(BreakField field, uint16_t minimum, uint16_t maximum);
    // Changes the unit and its label; the next layout uses it.
    void SetUnit(BreakField field, TBreakUnit unit);
    // How many of its units the warning ends at least before the cycle, or the rest
    // before the warning (1 unless set).
    void SetMargin(BreakField field, int units);

    // Ends what the user is typing as leaving the fields would: an empty field takes
    // its minimum, a value below it is brought within the limits, and every field
    // shows the value it now holds.
    void FinishEdits();

    // Read-only fields cannot be edited; the timeline keeps moving.
    bool Read_Only() const;
    void SetRead_Only(bool readOnly);
    bool AutoSize() const { return false; }
    // The inner fields have no names.
    std::string Name_CycleLength() const;
    std::string Name_RestDuration() const;
    std::string Name_WarningPeriod() const;

    const BreakSetModel& Model() const { return model_; }

    // One beat of the timeline's timer (the timer calls it; tests may too).
    void Tick();
    int TimerInterval() const;

  signals:
    // At the end of every layout.
    void SettingChange();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    BreakSetSpinBox* spin(BreakField field) const { return spins_[static_cast<size_t>(field)]; }
    void modelChanged();
    // Places the fields, as wide as their widest value needs, and fits the captions before them.
    void placeFields();
    void showFields();
    void showTimeline();

    BreakSetModel model_;
    QLabel* title_;
    std::array<QLabel*, 3> captions_{};
    std::array<BreakSetSpinBox*, 3> spins_{};
    std::array<int, 3> highestLimits_{};
    std::array<QLabel*, 3> unitLabels_{};
    QLabel* cycleBar_;
    QFrame* restBlock_;
    QFrame* band_;
    QFrame* warningBlock_;
    QTimer* timer_;
};

// The break set bound to the settings document: three elements, one per timing,
// named by FieldName_CycleLength, FieldName_RestDuration and
// FieldName_WarningPeriod (the objectName when one is empty). A document is read
// cycle first, then warning, then rest, so the warning widens the rest's limit
// before the rest is checked against it.
class TOrvBreakSet : public TQRBreakSet, public IXmlBoundControl {
    Q_OBJECT

  public:
    using TQRBreakSet::TQRBreakSet;

    std::string FieldName_CycleLength() const { return orName(cycleName_); }
    std::string FieldName_RestDuration() const { return orName(restName_); }
    std::string FieldName_WarningPeriod() const { return orName(warningName_); }
    void SetFieldName_CycleLength(std::string name) { cycleName_ = std::move(name); }
    void SetFieldName_RestDuration(std::string name) { restName_ = std::move(name); }
    void SetFieldName_WarningPeriod(std::string name) { warningName_ = std::move(name); }

    std::string GetAsXML() const override;
    // A value that is not a whole number leaves its field as it is.
    void SetAsXML(std::string_view xmlText) override;

  private:
    std::string orName(const std::string& name) const { return IfEmpty(name, fromQString(objectName())); }

    std::string cycleName_;
    std::string restName_;
    std::string warningName_;
};

}  // namespace tw
