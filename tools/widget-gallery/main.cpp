// Draws a form holding each of the library's controls into a PNG file, so a
// reader can see them without running the suite: widget-gallery <file.png>
#include <QApplication>
#include <QEnterEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <vector>

#include "lib/date_text.h"
#include "lib/widgets/hyper_label.h"
#include "lib/widgets/paired_value_controls.h"
#include "tools/screenshot-kit/screenshot_kit.h"

namespace tw {
namespace {

// A few furniture records for the zoom control.
class FurnitureQuery : public ZoomQuery {
  public:
    // The query text is ignored: whatever zoom file the control sets, the same three fixed records
    // come back.
    void SetQueryText(const std::string&) override {}
    // Rewinds to the first record, so each load lists all three records from the top, and opening
    // never fails.
    bool Open() override {
        row_ = 0;
        return true;
    }
    // True once the row index reaches the record count, so after three calls to Next.
    bool Eof() const override { return row_ >= kRecords.size(); }
    int FieldCount() const override { return 2; }
    // Callers read fields only before Eof; index 0 gives the name and 1 the short id, matching the
    // two fields FieldCount reports.
    std::string FieldText(int index) const override { return kRecords[row_][index]; }
    void Next() override { ++row_; }
    void Close() override {}

  private:
    // Shared by every instance of the class; each instance only keeps its own row index into it.
    inline static const std::vector<std::vector<std::string>> kRecords = {
        {"Office chair", "chair"}, {"Standing desk", "desk"}, {"Foot rest", "footrest"}};
    size_t row_ = 0;
};

// Sets the object name and hands back the same pointer, so a control can be created, named and
// stored in one expression and later found by that name.
template <class Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(name);
    return control;
}

// A control with its paired value written beside it.
QWidget* withPairedValue(QWidget* control, const IVettPairedValue& paired) {
    // Zero margins keep the row level with the form's other rows, and the equal stretch factors of
    // 1 give the control and its value label the same width.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control, 1);
    // Each CR LF pair in the paired value is shown as the four visible characters \r\n, so a
    // multi-line value still fits on one label line.
    auto* value = new QLabel(QString::fromStdString(paired.GetPairedValue()).replace("\r\n", "\\r\\n"));
    value->setStyleSheet("color: #555");
    layout->addWidget(value, 1);
    return row;
}

// Works for any list type that has addItem, SetMultiColumn and SetMultiValueColumn; each item
// holds a label and a value separated by a pipe.
template <class List>
void addMonths(List& list) {
    for (const char* month : {"March 2024|2024-3", "April 2024|2024-4", "May 2024|2024-5"})
        list.addItem(month);
    list.SetMultiColumn(true);
    list.SetMultiValueColumn(2);
}

// Three hyperlink labels share one row; the trailing stretch keeps them packed on the left.
void addHyperLabels(QFormLayout& form) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* more = named(new TVettHyperLabel("More Information"), "HlblMore1");
    more->SetLinkType(ltHTTP);
    auto* hovered = named(new TVettHyperLabel("Pointer over me"), "lnkHovered");
    hovered->SetURLColPre(Qt::blue);
    // A synthetic enter event at (1, 1) puts the label in its pointer-over state when the window
    // is drawn, without moving a real pointer.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(hovered, &enter);
    auto* privacy = named(new TVettHyperLabel("Privacy"), "lnkPrivacy");
    privacy->SetShowGlyphs(false);
    privacy->SetURLColStd(Qt::blue);
    for (TVettHyperLabel* label : {more, hovered, privacy})
        layout->addWidget(label);
    layout->addStretch();
    form.addRow("Hyperlink labels", row);
}

// The query is handed to the zoom combo box; drawGallery keeps it in scope until the window has
// been saved.
void addListControls(QFormLayout& form, ZoomQuery& query) {
    auto* months = named(new TVettMCComboBox, "cboSelectMonth");
    addMonths(*months);
    // Index 1 selects the second month, April 2024.
    months->setCurrentIndex(1);
    form.addRow("Multi-column combo box", months);

    auto* list = named(new TVettMCListBox, "lstMonths");
    addMonths(*list);
    list->setCurrentRow(0);
    list->setFixedHeight(64);
    form.addRow("Multi-column list box", list);

    auto* topics = named(new TVettMCCheckListBox, "clbTopics");
    // Counting the two starred entries, index 1 below is Chair height and index 4 is Monitor.
    for (const char* item :
         {"*Seating|", "Chair height|chair", "Arm support|arms", "*Screen|", "Monitor|monitor"}) {
        topics->addItem(item);
    }
    topics->SetMultiColumn(true);
    topics->SetChecked(1, true);
    topics->SetChecked(4, true);
    topics->setFixedHeight(96);
    form.addRow("Multi-column check list", topics);

    // The query module, zoom file and column settings are all set before LoadZoom, which fills the
    // list through the query.
    auto* zoom = named(new TVettMCZComboBox, "cboFurniture");
    zoom->SetQueryModule(&query);
    zoom->SetZoomfile("select name, id from furniture");
    zoom->SetMultiColumn(true);
    zoom->SetMultiValueColumn(2);
    zoom->LoadZoom();
    form.addRow("Zoom combo box", zoom);
}

// Each control goes to withPairedValue twice, as the widget and as its paired-value interface, so
// every type here must provide both.
void addPairedValueControls(QFormLayout& form) {
    auto* edit = named(new TVettPVEdit, "txtName");
    edit->setText("O'Brien");
    edit->SetQuotedValue(true);
    form.addRow("Edit", withPairedValue(edit, *edit));

    auto* memo = named(new TVettPVMemo, "memNotes");
    memo->setPlainText("Stiff neck\nTook a walk");
    memo->setFixedHeight(48);
    form.addRow("Memo", withPairedValue(memo, *memo));

    auto* check = named(new TVettPVCheckBox("Audible reminders"), "chkAudible");
    check->setChecked(true);
    form.addRow("Check box", withPairedValue(check, *check));

    auto* group = named(new TVettPVRadioGroup, "rgBreakKind");
    group->setTitle("Break kind");
    group->SetItems({"Micro-pause", "Exercise break"});
    group->SetItemIndex(1);
    form.addRow("Radio group", withPairedValue(group, *group));

    auto* spin = named(new TVettPVSpinEdit, "spnCycleLength");
    spin->setRange(1, 120);
    spin->setValue(45);
    form.addRow("Spin edit", withPairedValue(spin, *spin));

    auto* picker = named(new TVettPVDateTimePicker, "dtpStart");
    // The parse result is dereferenced unchecked, so this text must parse under default format
    // settings.
    picker->SetDateTime(*TryStrToDateTime("3/5/2024 9:30:00", FormatSettings{}));
    form.addRow("Date-time picker", withPairedValue(picker, *picker));

    auto* combo = named(new TVettPVMCComboBox, "cboMonth");
    addMonths(*combo);
    form.addRow("Paired combo box", withPairedValue(combo, *combo));

    auto* checkList = named(new TVettPVCheckListBox, "clbDays");
    checkList->addItems({"Monday", "Tuesday", "Wednesday"});
    checkList->SetChecked(0, true);
    checkList->SetItemIndex(1);
    checkList->setFixedHeight(64);
    form.addRow("Paired check list", withPairedValue(checkList, *checkList));
}

// One small form holding each control, saved to File.
bool drawGallery(const std::string& file) {
    // Set before any control is created, so every control here works with the same default
    // settings.
    SetDefaultFormatSettings(FormatSettings{});
    QWidget window;
    window.setObjectName("FrmWidgetGallery");
    window.setWindowTitle("Tidewell controls");
    auto* form = new QFormLayout(&window);
    FurnitureQuery query;
    addHyperLabels(*form);
    addListControls(*form, query);
    addPairedValueControls(*form);
    // The height comes from the size hint, so every row fits at the fixed width of 700.
    window.resize(700, window.sizeHint().height());
    return SaveWindow(window, file);
}

}  // namespace
}  // namespace tw

// The tool takes one argument, the output file; the working root it is handed goes unused.
int main(int argc, char** argv) {
    return tw::RunScreenshotTool(argc, argv, {"output PNG"},
                                 [](const std::vector<std::string>& arguments, const std::string&) {
                                     return tw::drawGallery(arguments[0]);
                                 });
}
